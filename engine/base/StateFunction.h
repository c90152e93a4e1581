#pragma once
// A state held as a pointer to a member function of Owner or of a class derived from it. States of
// controllers, units, cameras and bullets are kept this way; an empty state does nothing.
#include <type_traits>

namespace kovolib {

template <class Owner>
class StateFunction {
public:
    using Function = void (Owner::*)();

    StateFunction() = default;
    template <class D>
    StateFunction(void (D::*function)()) {  // NOLINT: implicit, a state is assigned from a member function
        Set(function);
    }

    // Stores a member function of Owner or of a subclass; it must only be invoked on objects of that class.
    template <class D>
    void Set(void (D::*function)()) {
        static_assert(std::is_base_of_v<Owner, D>, "a state is a member function of the owner's class");
        function_ = static_cast<Function>(function);
    }
    void Clear() { function_ = nullptr; }
    bool IsSet() const { return function_ != nullptr; }
    template <class D>
    bool Is(void (D::*function)()) const {
        return function_ == static_cast<Function>(function);
    }

    // Calls the stored function on the object; nothing when no function is stored.
    void Invoke(Owner* object) const {
        if (function_ && object) (object->*function_)();
    }

private:
    Function function_ = nullptr;
};

}  // namespace kovolib
