#pragma once
// The exception raised inside the sound library's initialisation and stream opening. It never leaves the
// library: the method that raises it also catches it and turns it into a false result.
#include <cstdio>

namespace Qel::Util {

class CException {
public:
    // The text reads "message\nsource-file( line )", cut to 255 characters.
    CException(const char* message, const char* file, int line) {
        std::snprintf(text_, sizeof text_, "%s\n%s( %d )", message, file, line);
    }
    const char* GetText() const { return text_; }

private:
    char text_[256];
};

}  // namespace Qel::Util

#define QEL_THROW(message) throw ::Qel::Util::CException((message), __FILE__, __LINE__)
