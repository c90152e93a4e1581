#pragma once
// The portraits of the game: the portrait ids registered for the current scene (the character ids) with their
// portrait objects, and the two speakers' slots. The pictures a character's portraits are made of are the
// character file table's portrait tables (game/data/CharaFileTable.h), filled from the character's .cfg. Events show, highlight, dim and hide portraits through it; the battle registers its
// characters' ids apart (the pending list) so that it can take them out again at its end.
//
// An operation on an id that is not registered, or whose portrait is not in the scene, reports "Error:: Not
// Found Graphics" and changes nothing. Portraits are kept by handle: one that has left the scene counts as not
// there, and a portrait that removes itself clears its entry and its slot.
//
// A single instance (Instance), main thread only. Reset returns it to its constructed state (tests).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Object.h"
#include "game/widget/FaceCode.h"

namespace palvo {

class StandGraphic;

class GraphicsRegistry {
public:
    static GraphicsRegistry& Instance();
    void Reset();

    // Adds the id without a portrait; an id already registered keeps its entry.
    void Register(int32_t id);
    // Reserves the portrait pool for as many portraits as ids, then makes one per id with its character's
    // pictures.
    void CreateAll();
    // Only the reservation.
    void ReservePool();

    // Places and shows a portrait. Places 1 and 2 are the speakers' slots (the slot's previous portrait is
    // hidden, the other slot's dimmed); 0 and 3 show without touching the slots; 4 and 5 make a new portrait of
    // the id that rises and fades out by itself (the battle's spell cards, which need no portrait yet). Other
    // places do nothing; face codes outside 0..60 are refused.
    void Show(int32_t id, int32_t place, int32_t faceCode);
    // Highlights the portrait with the face; the portrait in the other speaker's slot is dimmed.
    void Activate(int32_t id, int32_t faceCode);
    void Deactivate(int32_t id);
    // Hides the portrait and empties the slot holding it.
    void Hide(int32_t id);
    // Hides every registered portrait and empties both slots; the ids and their portraits stay registered.
    void HideAll();
    // Forgets every id and empties both slots; the portraits themselves are not touched.
    void Clear();
    // Empties both slots without hiding anything (an event's battle).
    void ClearSlots();

    void ClearPending() { pending_.clear(); }
    // Registers an id that is not registered yet and remembers it.
    void AddPending(int32_t id);
    // Unregisters every remembered id and forgets them.
    void RemovePending();

    // A portrait that removes itself: its entry and any slot holding it are emptied.
    void Forget(const StandGraphic* portrait);

    bool IsRegistered(int32_t id) const { return portraits_.count(id) != 0; }
    // The id's portrait while it is in the scene and not killed; else null.
    StandGraphic* Find(int32_t id) const;
    StandGraphic* GetFirstSlot() const;
    StandGraphic* GetSecondSlot() const;
    size_t Count() const { return portraits_.size(); }
    const std::vector<int32_t>& Pending() const { return pending_; }

private:
    GraphicsRegistry() = default;
    GraphicsRegistry(const GraphicsRegistry&) = delete;
    GraphicsRegistry& operator=(const GraphicsRegistry&) = delete;

    // The id's live portrait, or null after the not-found report naming the caller.
    StandGraphic* Lookup(int32_t id, const char* caller) const;
    static void ReportNotFound(int32_t id, const char* caller);
    void ShowRising(int32_t id, int32_t place);

    std::map<int32_t, kovolib::ObjectHandle<StandGraphic>> portraits_;
    kovolib::ObjectHandle<StandGraphic> first_;
    kovolib::ObjectHandle<StandGraphic> second_;
    std::vector<int32_t> pending_;
};

}  // namespace palvo
