/*
 * Builds a motion file in memory: each added label becomes a section whose rectangles and event
 * points are fractions of the doubled sprite size, and Text turns the collected sections into the
 * file's text. The first frames added under a label win, so AddOwnBattleMotions has to run before
 * the common labels are added and FillRemaining after both. A character's own motions come from a
 * map keyed by character id, which static OwnMotionsShelf objects fill.
 */
#include "tools/content/MotionWriter.h"

#include <cmath>
#include <map>

namespace datatool {
namespace {

using palvo::FrameEvent;
using palvo::HitRect;

// A fraction of a sprite measure, in whole units.
float Part(float measure, float fraction) {
    return std::round(measure * fraction);
}

// A function-local static, so the map exists when the first shelf registers: the construction
// order of static objects across source files is not defined.
std::map<palvo::CHARA_ID, OwnMotionsFn>& OwnMotionShelves() {
    static std::map<palvo::CHARA_ID, OwnMotionsFn> shelves;
    return shelves;
}

}  // namespace

FrameEvent OwnEvent(int32_t type, int32_t sub, int32_t tick, float x, float y) {
    FrameEvent e;
    e.words[0] = type;
    e.words[1] = sub;
    e.words[5] = tick;
    e.x = x;
    e.y = y;
    return e;
}

// The plan is kept by reference and read again for each frame's image, so it must outlive the
// writer.
MotionWriter::MotionWriter(const CharaPlan& plan) : plan_(plan) {
    const SpriteSize size = GetSpriteSize(plan);
    w_ = static_cast<float>(2 * size.width);
    h_ = static_cast<float>(2 * size.height);
}

void MotionWriter::Add(const char* label, std::initializer_list<FrameSpec> frames) {
    if (Has(label)) return;
    palvo::MotionSection section;
    section.label = label;
    section.width = static_cast<int32_t>(w_);
    section.height = static_cast<int32_t>(h_);
    for (const FrameSpec& spec : frames) section.frames.push_back(Frame(spec));
    sections_.push_back(std::move(section));
}

void MotionWriter::FillRemaining(const char* const* labels, int32_t count) {
    for (int32_t m = 0; m < count; ++m)
        if (!Has(labels[m])) Add(labels[m], {{Pose::Idle0, 10, 0}});
}

std::string MotionWriter::Text() const {
    return palvo::WriteMotionText(sections_);
}

FrameEvent MotionWriter::Fire(int32_t sub, int32_t tick) const {
    return OwnEvent(kEventFire, sub, tick, Part(w_, 0.15f), Part(h_, 0.55f));
}

FrameEvent MotionWriter::PreShot(int32_t sub, int32_t tick) const {
    return OwnEvent(kEventPreShot, sub, tick, Part(w_, 0.15f), Part(h_, 0.55f));
}

bool MotionWriter::Has(const char* label) const {
    for (const palvo::MotionSection& s : sections_)
        if (s.label == label) return true;
    return false;
}

palvo::MotionFrameSource MotionWriter::Frame(const FrameSpec& spec) const {
    palvo::MotionFrameSource f;
    f.image = SpritePath(plan_.id, spec.pose);
    f.duration = spec.duration;
    f.centreX = w_ / 2;
    f.centreY = h_ * 0.5f;
    f.kind = spec.kind;
    // The body stands in the middle of the sprite; blows reach out in front (the artwork faces left).
    f.bodyRects.push_back(HitRect{Part(w_, 0.3f), 0.0f, Part(w_, 0.7f), Part(h_, 0.85f)});
    // With a width of 100 the blow covers x -15 to 45 and the body 30 to 70: smaller x is further
    // forward.
    if (spec.strikes)
        f.attackRects.push_back(HitRect{Part(w_, -0.15f), Part(h_, 0.25f), Part(w_, 0.45f), Part(h_, 0.75f)});
    if (spec.event) {
        FrameEvent e;
        e.words[0] = spec.event;
        // The short form puts a pre-shot at tick 6 and other types at tick 0, with sub left unset;
        // use spec.events for anything else.
        e.words[5] = spec.event == kEventPreShot ? 6 : 0;
        e.x = Part(w_, 0.15f);
        e.y = Part(h_, 0.55f);
        f.events.push_back(e);
    }
    f.events.insert(f.events.end(), spec.events.begin(), spec.events.end());
    return f;
}

OwnMotionsShelf::OwnMotionsShelf(palvo::CHARA_ID id, OwnMotionsFn add) {
    // A second shelf for the same id replaces the first.
    OwnMotionShelves()[id] = add;
}

void AddOwnBattleMotions(const CharaPlan& plan, MotionWriter& m) {
    const auto found = OwnMotionShelves().find(plan.id);
    if (found != OwnMotionShelves().end()) found->second(m);
}

}  // namespace datatool
