#pragma once
// A multi-line message whose characters appear one after another, line after line, with optional waits
// for a key at marked line ends ("$n" before the line's CR LF). Each line keeps one FontData per byte of
// its capacity; the record at the first byte of a cell draws the cell: one double-byte character or up to
// two single-byte ones. The reveal counts bytes.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/text/FontData.h"

namespace kovolib {

class TypewriterLine : public ObjectHeapAllocated {
public:
    TypewriterLine() = default;
    ~TypewriterLine() = default;  // frees the records; their glyph pages go only with Release
    TypewriterLine(const TypewriterLine&) = delete;
    TypewriterLine& operator=(const TypewriterLine&) = delete;

    void Create(void* window, int32_t capacity);
    void SetText(std::string_view text);
    void Reset();
    // One reveal step: draws the records that are due.
    void Draw();
    void Layout(const Vec2& position);
    void SetFont(int32_t kind, int32_t value);
    void SetColor(uint32_t colour, bool shadow);
    void SetSpeed(int32_t speed) { speed_ = speed; }
    bool IsDone() const { return done_; }
    void SetShowAll() { showAll_ = true; }
    void ClearShowAll() { showAll_ = false; }
    void Release();

    // Inspection.
    const char* Text() const { return text_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Revealed() const { return revealed_; }
    int32_t FrameCounter() const { return frameCounter_; }
    int32_t Speed() const { return speed_; }
    Vec2 Position() const { return position_; }
    // Record k (0 <= k < capacity).
    FontData& Record(int32_t k) { return records_[k]; }
    const FontData& Record(int32_t k) const { return records_[k]; }
    float FirstHalfHeight() const { return capacity_ > 0 ? records_[0].GetHalfHeight() : 0.0f; }

private:
    Vec2 position_;
    char text_[FontData::kTextSize] = {};
    std::unique_ptr<FontData[]> records_;  // on the object heap
    int32_t capacity_ = 0;
    int32_t revealed_ = 0;
    int32_t frameCounter_ = 0;
    int32_t speed_ = 0;
    int32_t activeSpeed_ = 0;
    bool showAll_ = false;
    bool done_ = false;
};

class TextBox : public ObjectHeapAllocated {
public:
    static constexpr int32_t kTextSize = 256;
    static constexpr int32_t kPageBreakLines = 32;  // page-break bits exist for lines 0 to 31

    TextBox() { Clear(); }
    ~TextBox() = default;  // frees the lines; their glyph pages go only with Release
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    void Clear();
    void Create(void* window, int32_t charactersPerLine, int32_t lineCount);
    // Splits the message into lines and restarts the reveal; the same message again changes nothing.
    void SetText(std::string_view text);
    void SetSpeed(int32_t speed);
    void SetColor(uint32_t colour, bool shadow);
    void SetFont(int32_t kind, int32_t value);
    void SetPosition(const Vec2& position);
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    void Layout();
    void Draw();
    bool IsFinished() const;
    bool CheckPageBreak();
    void SetShowAll();
    void ClearShowAll();
    void ResetLines();
    void Release();

    // Inspection.
    const char* Text() const { return text_; }
    int32_t BytesPerLine() const { return bytesPerLine_; }
    int32_t LineCount() const { return lineCount_; }
    int32_t UsedLines() const { return usedLines_; }
    uint32_t PageBreaks() const { return pageBreaks_; }
    int32_t Speed() const { return speed_; }
    float LineSpacing() const { return lineSpacing_; }
    Vec2 Position() const { return position_; }
    bool ShowAll() const { return showAll_; }
    TypewriterLine& Line(int32_t i) { return lines_[i]; }
    const TypewriterLine& Line(int32_t i) const { return lines_[i]; }

private:
    bool PageBreak(int32_t line) const { return line >= 0 && line < kPageBreakLines && (pageBreaks_ >> line) & 1u; }

    Vec2 position_;
    char text_[kTextSize] = {};
    std::unique_ptr<TypewriterLine[]> lines_;  // on the object heap
    int32_t bytesPerLine_ = 0;
    int32_t lineCount_ = 0;
    int32_t usedLines_ = 0;
    float lineSpacing_ = 0.0f;
    int32_t speed_ = 10;
    uint32_t pageBreaks_ = 0;
    bool showAll_ = false;
};

// Length of the longest start of `text` of at most `limit` bytes that ends on a character boundary
// (a double-byte cp932 character is never cut in two).
size_t Cp932WholeLength(std::string_view text, size_t limit);

}  // namespace kovolib
