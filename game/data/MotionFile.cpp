/*
 * Turns the text of a motion file into sections of frames and back. GetMotionSet picks the labels
 * by the path's ending, ParseMotionSection finds one label and reads its frames through a Cursor,
 * and WriteMotionText puts out the same layout. The reader steps over a fixed number of characters
 * after each comma, so the writer's blanks and line ends are part of the format: a change on one
 * side needs the matching change on the other.
 */
#include "game/data/MotionFile.h"

#include <cstring>

#include "game/data/TextNumber.h"

namespace palvo {

// The count fixes the array's size, so a label left out would compile and leave a null pointer at
// the end, which the search in ParseMotionSection cannot take.
const char* const kBattleMotionLabels[kBattleMotionCount] = {
    "[IDLE]",   "[FLOAT]",    "[DASH]",   "[BACK]",  "[ATTACK01]", "[ATTACK02]", "[ATTACK03]", "[SHOT01]",
    "[SHOT02]", "[SHOT03]",   "[SPELLON]", "[SPELLCARD]", "[DAMAGE]", "[SP_00]", "[SP_01]",    "[SP_02]",
    "[SP_03]",  "[SP_04]",    "[SP_05]",  "[SP_06]", "[SP_07]",    "[SP_08]",    "[SP_09]",    "[SP_10]",
    "[SP_11]",  "[SP_12]",    "[SP_13]",  "[SP_14]", "[SP_15]",
};

const char* const kFieldMotionLabels[kFieldMotionCount] = {
    "[IDLE]",   "[WALK]",   "[DASH]",   "[JUMP_UP]", "[JUMP_DOWN]", "[JUMP_DOWN2]", "[ATTACK]",
    "[JUMP_ATTACK]", "[ACTION]", "[JUMP_ACTION]", "[DAMAGE]", "[SP_00]", "[SP_01]", "[SP_02]",
    "[SP_03]",  "[SP_04]",  "[SP_05]",  "[SP_06]",   "[SP_07]",     "[SP_08]",      "[SP_09]",
    "[SP_10]",  "[SP_11]",  "[SP_12]",  "[SP_13]",   "[SP_14]",     "[SP_15]",
};

const char* const kEnemyMotionLabels[kEnemyMotionCount] = {
    "[IDLE]",  "[DASH]",  "[DAMAGE]", "[SP_00]", "[SP_01]", "[SP_02]", "[SP_03]", "[SP_04]", "[SP_05]", "[SP_06]",
    "[SP_07]", "[SP_08]", "[SP_09]",  "[SP_10]", "[SP_11]", "[SP_12]", "[SP_13]", "[SP_14]", "[SP_15]",
};

MotionSetLabels GetMotionSet(std::string_view path) {
    // With a shorter path, size() - 4 would wrap round to a huge position and substr would throw.
    if (path.size() < 4) return {};
    const std::string_view ending = path.substr(path.size() - 4);
    if (ending == "bdat") return {kBattleMotionLabels, kBattleMotionCount};
    if (ending == "pdat") return {kFieldMotionLabels, kFieldMotionCount};
    if (ending == "edat") return {kEnemyMotionLabels, kEnemyMotionCount};
    return {};
}

namespace {

// A position in the text. A field runs from the position to the next comma; after it the position moves past
// the comma and then by a skip of 0, 1 or 2 characters (the blank or the line end of the layout), passed over
// unread. Any search that finds nothing before the text's end fails the cursor for good.
class Cursor {
public:
    Cursor(std::string_view text, size_t pos) : text_(text), pos_(pos) {}
    bool ok() const { return ok_; }

    int32_t Int(size_t skip) { return TextToInt(Field(skip)); }
    float Float(size_t skip) { return TextToFloat(Field(skip)); }
    // The image name: up to and including the next "bmp"; the position moves past it and its comma.
    std::string Image() {
        const size_t at = Find("bmp");
        if (!ok_) return {};
        std::string name(text_.substr(pos_, at + 3 - pos_));
        // For "a.bmp,5," the search stops at 2: the name is the 5 characters up to there plus
        // "bmp", and the position becomes 6, just after the comma.
        pos_ = at + 4;
        return name;
    }
    void PastNextLineEnd() {
        const size_t lf = Find("\n");
        if (ok_) pos_ = lf + 1;
    }
    void Advance(size_t n) { pos_ += n; }

private:
    size_t Find(const char* what) {
        // A skip may leave the position at or beyond the text's end. That is no failure until
        // something more is searched for, so a file may end right after its last frame.
        const size_t at = ok_ && pos_ < text_.size() ? text_.find(what, pos_) : std::string_view::npos;
        if (at == std::string_view::npos) ok_ = false;
        return at;
    }
    std::string_view Field(size_t skip) {
        const size_t comma = Find(",");
        if (!ok_) return {};
        const std::string_view field = text_.substr(pos_, comma - pos_);
        pos_ = comma + 1 + skip;
        return field;
    }

    std::string_view text_;
    size_t pos_;
    bool ok_ = true;
};

HitRect ReadRect(Cursor& c) {
    HitRect r;
    r.x1 = c.Float(0);
    r.y1 = c.Float(0);
    r.x2 = c.Float(0);
    r.y2 = c.Float(1);
    return r;
}

// One frame; false when the text ends inside it (the frame is then dropped).
bool ReadFrame(Cursor& c, MotionFrameSource* f) {
    f->image = c.Image();
    // A skip of 1 passes the carriage return only, so the next field's text begins with the line
    // feed.
    f->duration = c.Int(1);
    f->offsetX = c.Float(0);
    f->offsetY = c.Float(1);
    f->centreX = c.Float(0);
    f->centreY = c.Float(1);
    f->kind = c.Int(1);
    // Here both characters of the line end must go. If the line feed stayed, PastNextLineEnd would
    // stop at it and the #EVENT line would be read as part of the first word.
    const int32_t events = c.Int(2);
    for (int32_t e = 0; e < events && c.ok(); ++e) {
        // Whatever stands before the next line end is passed over: each event starts a line of its own.
        c.PastNextLineEnd();
        FrameEvent event;
        for (int32_t& word : event.words) word = c.Int(0);
        event.x = c.Float(0);
        event.y = c.Float(2);
        if (c.ok()) f->events.push_back(event);
    }
    const int32_t bodies = c.Int(1);
    for (int32_t k = 0; k < bodies && c.ok(); ++k) {
        const HitRect r = ReadRect(c);
        if (c.ok()) f->bodyRects.push_back(r);
    }
    const int32_t attacks = c.Int(1);
    for (int32_t k = 0; k < attacks && c.ok(); ++k) {
        const HitRect r = ReadRect(c);
        if (c.ok()) f->attackRects.push_back(r);
    }
    // The last field left its line feed unread, with or without rectangles. Without this step the
    // next frame's image name would begin with it.
    c.Advance(1);
    return c.ok();
}

// The last value gets a comma too, because the reader ends each field at one.
void AppendValues(std::string& text, std::initializer_list<std::string> values) {
    for (const std::string& v : values) {
        text += v;
        text += ',';
    }
    text += "\r\n";
}

void AppendRect(std::string& text, const HitRect& r) {
    AppendValues(text, {FloatToText(r.x1), FloatToText(r.y1), FloatToText(r.x2), FloatToText(r.y2)});
}

}  // namespace

MotionSection ParseMotionSection(std::string_view text, const char* label) {
    MotionSection section;
    section.label = label;
    // The closing bracket in a label matters: without it, a search for [JUMP_DOWN could stop at
    // [JUMP_DOWN2].
    const size_t at = text.find(label);
    if (at == std::string_view::npos) return section;
    section.found = true;
    Cursor c(text, at + std::strlen(label));
    section.width = c.Int(0);
    section.height = c.Int(1);
    const int32_t count = c.Int(2);
    // Only the count ends a section; the next label is not looked for, so the count has to match
    // the frames that follow.
    for (int32_t i = 0; i < count && c.ok(); ++i) {
        MotionFrameSource frame;
        if (ReadFrame(c, &frame)) section.frames.push_back(std::move(frame));
    }
    section.truncated = !c.ok();
    return section;
}

std::string WriteMotionText(const std::vector<MotionSection>& sections) {
    std::string text;
    for (const MotionSection& s : sections) {
        text += s.label;
        text += "\r\n";
        // The blank before the frame count is the character that the reader's skip of 1 after the
        // height passes over.
        text += IntToText(s.width) + "," + IntToText(s.height) + ", " + IntToText(int32_t(s.frames.size())) + ",\r\n";
        for (const MotionFrameSource& f : s.frames) {
            AppendValues(text, {f.image, IntToText(f.duration)});
            AppendValues(text, {FloatToText(f.offsetX), FloatToText(f.offsetY)});
            AppendValues(text, {FloatToText(f.centreX), FloatToText(f.centreY)});
            AppendValues(text, {IntToText(f.kind)});
            AppendValues(text, {IntToText(int32_t(f.events.size()))});
            for (const FrameEvent& e : f.events) {
                // The reader ignores what this line says but relies on there being exactly one
                // line before each event's values.
                text += "#EVENT\r\n";
                AppendValues(text, {IntToText(e.words[0]), IntToText(e.words[1]), IntToText(e.words[2]),
                                    IntToText(e.words[3]), IntToText(e.words[4]), IntToText(e.words[5]),
                                    FloatToText(e.x), FloatToText(e.y)});
            }
            AppendValues(text, {IntToText(int32_t(f.bodyRects.size()))});
            for (const HitRect& r : f.bodyRects) AppendRect(text, r);
            AppendValues(text, {IntToText(int32_t(f.attackRects.size()))});
            for (const HitRect& r : f.attackRects) AppendRect(text, r);
        }
    }
    return text;
}

}  // namespace palvo
