#include "engine/text/TextBox.h"

#include <algorithm>
#include <cstring>

#include "engine/base/SystemLog.h"
#include "platform/Cp932.h"

namespace kovolib {
namespace {

// Bytes of the character starting at i: 2 for a lead byte that has a byte after it, else 1.
size_t CharLength(std::string_view s, size_t i) {
    return (platform::IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The bytes of a C string held in a view (up to its first NUL).
std::string_view UpToNul(std::string_view s) { return s.substr(0, std::min(s.find('\0'), s.size())); }

// Bytes at the end of a line that are not shown: the page-break marker and the CR of the CR LF line end.
size_t HiddenTail(std::string_view s) {
    if (s.ends_with("$n\r")) return 3;
    if (s.ends_with("$n")) return 2;
    if (s.ends_with('\r')) return 1;
    return 0;
}

}  // namespace

size_t Cp932WholeLength(std::string_view text, size_t limit) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = CharLength(text, i);
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

// ---- TypewriterLine ----

void TypewriterLine::Create(void* window, int32_t capacity) {
    if (capacity <= 0) return;
    records_.reset(new FontData[static_cast<size_t>(capacity)]);
    if (!records_) {
        SystemLog::Instance().Printf("TypewriterLine::Create: no room on the object heap for %d records", capacity);
        capacity_ = 0;
        return;
    }
    capacity_ = capacity;
    for (int32_t k = 0; k < capacity_; ++k) {
        records_[k].SetWindow(window);
        records_[k].Init();
    }
}

void TypewriterLine::SetText(std::string_view text) {
    text = UpToNul(text);
    // A line never holds more than its records or its text field, and never half a character.
    text = text.substr(0, Cp932WholeLength(text, std::min<size_t>(FontData::kTextSize - 1, std::max(capacity_, 0))));
    if (text.size() == std::strlen(text_) && std::memcmp(text_, text.data(), text.size()) == 0) return;
    std::memset(text_, 0, sizeof(text_));
    std::memcpy(text_, text.data(), text.size());

    // Cells start on character boundaries: a double-byte character is one cell, and two single-byte
    // characters share one unless the second opens a double-byte character. The record at a cell's first
    // byte draws it; every other record is empty.
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t n = static_cast<int32_t>(CharLength(text, static_cast<size_t>(i)));
        if (n == 1 && i + 1 < length && CharLength(text, static_cast<size_t>(i + 1)) == 1) n = 2;
        records_[i].SetText(text.substr(static_cast<size_t>(i), static_cast<size_t>(n)));
        for (int32_t k = i + 1; k < i + n; ++k)
            if (records_[k].Text()[0] != '\0') records_[k].SetText("");
        i += n;
    }
    for (int32_t k = length; k < capacity_; ++k)
        if (records_[k].Text()[0] != '\0') records_[k].SetText("");
    Reset();
}

void TypewriterLine::Reset() {
    frameCounter_ = 0;
    activeSpeed_ = speed_;
    revealed_ = 0;
    done_ = false;
}

void TypewriterLine::Draw() {
    // A speed of 0 or less shows everything at once; it also keeps the rate below from dividing by zero
    // when the speed is changed to 0 during a reveal.
    if (activeSpeed_ <= 0 || speed_ <= 0 || showAll_) {
        done_ = true;
        for (int32_t k = 0; k < capacity_; ++k) records_[k].Draw();
        return;
    }
    revealed_ = static_cast<int32_t>(static_cast<float>(capacity_) *
                                     (static_cast<float>(frameCounter_) / static_cast<float>(speed_)));
    const int32_t shown = std::min(revealed_, capacity_);
    for (int32_t k = 0; k < shown; ++k) records_[k].Draw();
    if (revealed_ >= static_cast<int32_t>(std::strlen(text_))) {
        frameCounter_ = 0;
        activeSpeed_ = 0;
        done_ = true;
    }
    ++frameCounter_;
}

void TypewriterLine::Layout(const Vec2& position) {
    position_ = position;
    float x = position.x;
    for (int32_t k = 0; k < capacity_; ++k) {
        records_[k].SetPosition(Vec2(x, position.y));
        if (records_[k].Text()[0] != '\0') x += records_[k].GetHalfWidth();
    }
}

void TypewriterLine::SetFont(int32_t kind, int32_t value) {
    for (int32_t k = 0; k < capacity_; ++k) records_[k].SetLogFont(kind, value);
    Layout(position_);
}

void TypewriterLine::SetColor(uint32_t colour, bool shadow) {
    for (int32_t k = 0; k < capacity_; ++k) records_[k].SetColor(colour, shadow);
}

void TypewriterLine::Release() {
    for (int32_t k = 0; k < capacity_; ++k) records_[k].Release();
    records_.reset();
    capacity_ = 0;
}

// ---- TextBox ----

void TextBox::Clear() {
    position_ = Vec2(0.0f, 0.0f);
    lines_.reset();
    bytesPerLine_ = 0;
    lineCount_ = 0;
    usedLines_ = 0;
    lineSpacing_ = 0.0f;
    speed_ = 10;
    pageBreaks_ = 0;
    showAll_ = false;
    std::memset(text_, 0, sizeof(text_));
}

void TextBox::Create(void* window, int32_t charactersPerLine, int32_t lineCount) {
    if (charactersPerLine <= 0 || lineCount <= 0) {
        SystemLog::Instance().Printf("TextBox::Create: %d characters x %d lines makes no box", charactersPerLine,
                                     lineCount);
        return;
    }
    bytesPerLine_ = 2 * charactersPerLine;
    lines_.reset(new TypewriterLine[static_cast<size_t>(lineCount)]);
    if (!lines_) {
        SystemLog::Instance().Printf("TextBox::Create: no room on the object heap for %d lines", lineCount);
        return;
    }
    lineCount_ = lineCount;
    for (int32_t i = 0; i < lineCount_; ++i) {
        lines_[i].Create(window, bytesPerLine_);
        lines_[i].SetSpeed(speed_);
    }
}

void TextBox::SetText(std::string_view text) {
    // Messages are C strings shorter than the 256-byte field; a longer one is cut at a character boundary.
    text = UpToNul(text);
    text = text.substr(0, Cp932WholeLength(text, kTextSize - 1));
    if (text.size() == std::strlen(text_) && std::memcmp(text_, text.data(), text.size()) == 0) return;
    std::memset(text_, 0, sizeof(text_));
    std::memcpy(text_, text.data(), text.size());
    usedLines_ = 0;
    pageBreaks_ = 0;
    if (lineCount_ <= 0) return;

    // The line after the last filled one (the end line) is drawn and asked about too, so a message fills
    // at most lineCount - 1 lines; what does not fit is cut.
    const int32_t maxLines = lineCount_ - 1;
    const auto perLine = static_cast<size_t>(bytesPerLine_);
    bool cut = false;
    size_t pos = 0;
    do {  // an empty message still fills line 0 with an empty text
        if (usedLines_ >= maxLines) {
            cut = true;
            break;
        }
        const size_t lf = text.find('\n', pos);
        const size_t lineEnd = lf == std::string_view::npos ? text.size() : lf;
        std::string_view current = text.substr(pos, lineEnd - pos);

        // Wrap by bytes, never inside a double-byte character. The marker and the CR at the end are not
        // shown, so they never push a line over.
        while (current.size() - HiddenTail(current) > perLine && usedLines_ < maxLines) {
            const size_t take = Cp932WholeLength(current, perLine);
            lines_[usedLines_++].SetText(current.substr(0, take));
            current.remove_prefix(take);
        }
        if (usedLines_ >= maxLines) {
            cut = true;
            break;
        }
        if (current.find("$n") != std::string_view::npos) {
            if (usedLines_ + 1 < kPageBreakLines) pageBreaks_ |= 1u << (usedLines_ + 1);
            // The marker is expected at the very end of the line, before its CR; a line without the CR
            // loses only the marker.
            size_t remove = HiddenTail(current);
            if (remove < 2) remove = std::min<size_t>(3, current.size());
            current.remove_suffix(remove);
        }
        lines_[usedLines_++].SetText(current);  // a CR beyond the line's capacity is dropped there
        pos = lineEnd + 1;
    } while (pos < text.size());
    if (cut) SystemLog::Instance().Printf("TextBox::SetText: message cut after %d lines", usedLines_);

    for (int32_t i = usedLines_; i < lineCount_; ++i) lines_[i].SetText("");
    ResetLines();
}

void TextBox::SetSpeed(int32_t speed) {
    speed_ = speed;
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].SetSpeed(speed);
}

void TextBox::SetColor(uint32_t colour, bool shadow) {
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].SetColor(colour, shadow);
}

void TextBox::SetFont(int32_t kind, int32_t value) {
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].SetFont(kind, value);
    SetPosition(position_);
}

void TextBox::SetPosition(const Vec2& position) {
    position_ = position;
    float y = position.y;
    for (int32_t i = 0; i < lineCount_; ++i) {
        lines_[i].Layout(Vec2(position.x, y));
        y -= lines_[i].FirstHalfHeight();
    }
}

void TextBox::Layout() {
    if (lineCount_ <= 0) return;
    const float step = lines_[0].FirstHalfHeight() + lineSpacing_;
    for (int32_t i = 0; i < lineCount_; ++i)
        lines_[i].Layout(Vec2(position_.x, position_.y - static_cast<float>(i) * step));
}

void TextBox::Draw() {
    if (lineCount_ <= 0) return;
    lines_[0].Draw();
    const int32_t last = std::min(usedLines_, lineCount_ - 1);
    for (int32_t i = 1; i <= last; ++i) {
        if (PageBreak(i) && !showAll_) break;
        if (lines_[i - 1].IsDone()) lines_[i].Draw();
    }
}

bool TextBox::IsFinished() const {
    const int32_t last = std::min(usedLines_, lineCount_ - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (!lines_[i].IsDone()) return false;
    return true;
}

bool TextBox::CheckPageBreak() {
    const int32_t last = std::min(usedLines_, lineCount_ - 1);
    for (int32_t i = 1; i <= last; ++i) {  // line 0 never has a break: breaks go to the line after a marker
        if (PageBreak(i) && lines_[i - 1].IsDone()) {
            pageBreaks_ &= ~(1u << i);
            return true;
        }
    }
    return false;
}

void TextBox::SetShowAll() {
    showAll_ = true;
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].SetShowAll();
}

void TextBox::ClearShowAll() {
    showAll_ = false;
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].ClearShowAll();
}

void TextBox::ResetLines() {
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].Reset();
}

void TextBox::Release() {
    for (int32_t i = 0; i < lineCount_; ++i) lines_[i].Release();
    lines_.reset();
    lineCount_ = 0;
    usedLines_ = 0;
}

}  // namespace kovolib
