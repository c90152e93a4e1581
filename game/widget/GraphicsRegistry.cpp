/*
 * Maps character ids to handles of their portrait objects and remembers which portraits hold the
 * two speaker slots. Ids enter through Register or AddPending, and CreateAll then makes a portrait
 * for each. Operations on one id mostly go through Lookup, which reports a missing portrait and
 * returns null, so callers just stop. Handles do not keep a portrait in the scene, so each is
 * checked with IsAlive before its portrait is used.
 */
#include "game/widget/GraphicsRegistry.h"

#include "engine/scene/ObjectManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/widget/StandGraphic.h"

namespace palvo {
namespace {

struct Place {
    float x, y;
    uint8_t side;
};
// Places 0 to 5: centre, right speaker, left speaker, the status page, and the two spell-card places.
constexpr Place kPlaces[] = {
    {0.0f, -300.0f, 1}, {200.0f, -300.0f, 0}, {-200.0f, -300.0f, 1},
    {200.0f, -350.0f, 1}, {200.0f, -400.0f, 1}, {-200.0f, -400.0f, 0},
};
// Follows the table, so Show's range check does too. Show treats every place from 4 up as a rising
// one, so a new row at the end would rise as well.
constexpr int32_t kPlaceCount = static_cast<int32_t>(sizeof(kPlaces) / sizeof(kPlaces[0]));

}  // namespace

GraphicsRegistry& GraphicsRegistry::Instance() {
    static GraphicsRegistry registry;
    return registry;
}

// Unlike Clear, this empties the pending list too.
void GraphicsRegistry::Reset() {
    portraits_.clear();
    first_.Reset();
    second_.Reset();
    pending_.clear();
}

void GraphicsRegistry::Register(int32_t id) { portraits_.emplace(id, kovolib::ObjectHandle<StandGraphic>()); }

void GraphicsRegistry::ReservePool() {
    kovolib::ObjectManager::Instance().Reserve<StandGraphic>(static_cast<uint32_t>(portraits_.size()));
}

void GraphicsRegistry::CreateAll() {
    ReservePool();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (auto& [id, portrait] : portraits_) {
        StandGraphic* made = objects.Create<StandGraphic>(nullptr);
        // Stored even when creation failed: the id then stays registered with an empty handle, and
        // Find returns null for it.
        portrait = made;
        if (made) made->LoadCharacter(id);
    }
}

StandGraphic* GraphicsRegistry::Find(int32_t id) const {
    const auto it = portraits_.find(id);
    return it != portraits_.end() && it->second.IsAlive() ? it->second.Get() : nullptr;
}

StandGraphic* GraphicsRegistry::GetFirstSlot() const { return first_.IsAlive() ? first_.Get() : nullptr; }
StandGraphic* GraphicsRegistry::GetSecondSlot() const { return second_.IsAlive() ? second_.Get() : nullptr; }

void GraphicsRegistry::ReportNotFound(int32_t id, const char* caller) {
    kovolib::SystemLog::Instance().Printf("GraphicsRegistry::%s Error::Not Found Graphics id %d", caller,
                                          static_cast<int>(id));
    kovolib::ReportError("Error", "Error:: Not Found Graphics");
}

StandGraphic* GraphicsRegistry::Lookup(int32_t id, const char* caller) const {
    // A registered id whose portrait was never made, or has left the scene, is as good as unknown.
    StandGraphic* portrait = Find(id);
    if (!portrait) ReportNotFound(id, caller);
    return portrait;
}

void GraphicsRegistry::Show(int32_t id, int32_t place, int32_t faceCode) {
    // Tests registration rather than calling Lookup, because places 4 and 5 need a known id but no
    // live portrait.
    if (!IsRegistered(id)) {
        ReportNotFound(id, "Show");
        return;
    }
    if (place < 0 || place >= kPlaceCount) return;
    if (faceCode < 0 || faceCode > kMaxFaceCode) {
        kovolib::SystemLog::Instance().Printf("GraphicsRegistry::Show Error::face code %d (id %d)",
                                              static_cast<int>(faceCode), static_cast<int>(id));
        return;
    }
    if (place >= 4) {
        ShowRising(id, place);
        return;
    }
    StandGraphic* portrait = Lookup(id, "Show");
    if (!portrait) return;
    portrait->SetPosition(kPlaces[place].x, kPlaces[place].y, 0.0f);
    portrait->SetSide(kPlaces[place].side);
    if (place == 1 || place == 2) {
        // own is the slot being filled, other the opposite speaker's. For place 2, own is second_
        // and other is first_.
        kovolib::ObjectHandle<StandGraphic>& own = place == 1 ? first_ : second_;
        kovolib::ObjectHandle<StandGraphic>& other = place == 1 ? second_ : first_;
        // The previous portrait may be this same one. Showing A again at place 1 hides A here and
        // shows it with the new face at the end, so Show has to stay the last step.
        if (StandGraphic* previous = own.IsAlive() ? own.Get() : nullptr) previous->Hide();
        if (StandGraphic* speaker = other.IsAlive() ? other.Get() : nullptr) speaker->SetInactive();
        own = portrait;
    }
    portrait->Show(faceCode);
}

void GraphicsRegistry::ShowRising(int32_t id, int32_t place) {
    StandGraphic* portrait = kovolib::ObjectManager::Instance().Create<StandGraphic>(nullptr);
    if (!portrait) return;  // the object manager has logged the refusal
    // From here on the id's entry names the rising portrait. An earlier portrait of the id is not
    // hidden or removed by this.
    portraits_[id] = portrait;
    portrait->LoadCharacter(id);
    portrait->SetPosition(kPlaces[place].x, kPlaces[place].y, 0.0f);
    portrait->SetSide(kPlaces[place].side);
    portrait->StartRising(place == 4 ? StandGraphic::kRisingRight : StandGraphic::kRisingLeft);
    portrait->AddFlags(kovolib::kFlagPostPass);
}

void GraphicsRegistry::Activate(int32_t id, int32_t faceCode) {
    StandGraphic* portrait = Lookup(id, "Activate");
    // When SetActive returns false the other speaker keeps its look.
    if (!portrait || !portrait->SetActive(faceCode)) return;
    // Only a portrait in a slot dims another. With A in the first slot and B in the second,
    // activating B picks A; activating C, which is in neither, picks nobody.
    StandGraphic* first = GetFirstSlot();
    StandGraphic* second = GetSecondSlot();
    // A portrait in both slots is not dimmed by its own highlight.
    StandGraphic* other = portrait == first ? second : portrait == second ? first : nullptr;
    if (other && other != portrait) other->SetInactive();
}

void GraphicsRegistry::Deactivate(int32_t id) {
    if (StandGraphic* portrait = Lookup(id, "Deactivate")) portrait->SetInactive();
}

void GraphicsRegistry::Hide(int32_t id) {
    StandGraphic* portrait = Lookup(id, "Hide");
    if (!portrait) return;
    portrait->Hide();
    // Both slots are tested, since one portrait can hold both after being shown at place 1 and
    // then at place 2.
    if (first_.Get() == portrait) first_.Reset();
    if (second_.Get() == portrait) second_.Reset();
}

void GraphicsRegistry::HideAll() {
    // Uses Find instead of Lookup, so ids without a live portrait are passed over without a
    // report.
    for (const auto& [id, handle] : portraits_)
        if (StandGraphic* portrait = Find(id)) portrait->Hide();
    ClearSlots();
}

void GraphicsRegistry::Clear() {
    portraits_.clear();
    ClearSlots();
}

void GraphicsRegistry::ClearSlots() {
    first_.Reset();
    second_.Reset();
}

void GraphicsRegistry::AddPending(int32_t id) {
    // An id the scene registered itself is not remembered, so RemovePending cannot take it out.
    // With 7 registered, adding 7 and 9 leaves only 9 pending, and only 9 is erased later.
    if (IsRegistered(id)) return;
    Register(id);
    pending_.push_back(id);
}

void GraphicsRegistry::RemovePending() {
    // Only the map entries go; the portrait objects and the speaker slots are not touched.
    for (int32_t id : pending_) portraits_.erase(id);
    pending_.clear();
}

void GraphicsRegistry::Forget(const StandGraphic* portrait) {
    // Searches by object, not by id, so a portrait that ShowRising has already replaced matches no
    // entry and the newer handle survives. The id itself stays registered.
    for (auto& [id, handle] : portraits_)
        if (handle.Get() == portrait) handle.Reset();
    if (first_.Get() == portrait) first_.Reset();
    if (second_.Get() == portrait) second_.Reset();
}

}  // namespace palvo
