// The commands on the party, the items, the money, the flags and the next battle.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/SystemLog.h"
#include "game/SystemHub.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/ItemBase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventCommandSupport.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"
#include "game/widget/GraphicsRegistry.h"
#include "platform/Cp932.h"

namespace palvo {
namespace {

// Ossia joins without the notice.
constexpr CHARA_ID kSilentJoinId = 8;

// The item's record; null, logged, for an id no item table holds.
ItemBase* RequireItem(const char* command, int32_t id) {
    ItemBase* item = Inventory::Instance().LookupItem(id);
    if (!item) kovolib::SystemLog::Instance().Printf("###Error::EventState::%s unknown item %d; skipped", command, id);
    return item;
}

}  // namespace

void EventState::Add(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    const int32_t level = args.LastInt();
    EndCommand(args, "Add", kNextCommand);
    // A name matching no character gives 0 (SYSTEM), which is no party member.
    if (!IsPartyId(id)) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Add %d is no party member; skipped", id);
        return;
    }
    PartyData& party = PartyData::Instance();
    if (!party.JoinParty(id, level)) return;  // logged there
    const int32_t slot = party.FindPartySlot(0);
    if (slot >= 0) party.SetPartySlot(slot, id);
    if (id != kSilentJoinId) {
        ShowEventNotice(FormatEventText(platform::Cp932("【%s】が仲間になった"), party.GetCharacterData(id).name));
    }
}

void EventState::Get(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t id = args.NextInt();
    const int32_t count = args.NextInt();
    const bool notice = args.Last() == "true";
    EndCommand(args, "Get", kNextCommand);
    const ItemBase* item = RequireItem("Get", id);
    if (!item) return;
    const bool added = Inventory::Instance().Add(id, count, count);
    if (!notice) return;
    ShowEventNotice(FormatEventText(platform::Cp932(added ? "%sを入手" : "%sはこれ以上持ちきれない"), item->GetName()));
}

void EventState::Lost(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t id = args.NextInt();
    const int32_t count = args.LastInt();
    EndCommand(args, "Lost", kNextCommand);
    if (!RequireItem("Lost", id)) return;
    // A count below 1 would give items back past the cap of 99.
    if (count < 1) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Lost count %d; skipped", count);
        return;
    }
    Inventory::Instance().Remove(id, count);
}

void EventState::Money(size_t blank) {
    EventArgs args(text_, blank);
    int32_t amount = args.NextInt();
    const bool notice = args.Last() == "true";
    EndCommand(args, "Money", kNextCommand);
    PlayerState& player = PlayerState::Instance();
    if (amount == 0) {
        // 0 empties the offertory box into the money.
        amount = player.GetCoinJar();
        player.SetCoinJar(0);
    }
    // The sum is clamped to the int32 range rather than wrapping.
    const int64_t sum = static_cast<int64_t>(player.GetMoney()) + amount;
    player.SetMoney(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())));
    if (notice) ShowEventNotice(FormatEventText(platform::Cp932("%d円を入手"), std::to_string(amount)));
}

void EventState::Recover(size_t blank) {
    EventArgs args(text_, blank);
    args.Last();
    EndCommand(args, "Recover", kNextCommand);
    PartyData& party = PartyData::Instance();
    for (CHARA_ID id : party.MemberIds()) {
        StatusRecord& record = party.GetStatusRecord(id);
        record.hp = record.maxHp;
        record.lives = record.maxLives;
        // Permanent ailments (-1) stay.
        for (int32_t& counter : record.status) {
            if (counter > 0) counter = 0;
        }
    }
}

void EventState::Flag(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t n = args.LastInt();
    EndCommand(args, "Flag", kNextCommand);
    // n & 31 is n mod 32 for every n, negative ones included.
    GameFlags::Instance().SetEventFlags(PlayerState::Instance().GetMapNo(), 1u << (static_cast<uint32_t>(n) & 31u));
}

void EventState::Battle(size_t blank) {
    EventArgs args(text_, blank);
    const bool first = args.Next() == "first";
    const int32_t music = args.LastInt();
    CheckArgs(args, "Battle", args.Faulty());
    PlayerState& player = PlayerState::Instance();
    player.SetEncounterType(first ? 1 : 2);
    SystemHub::Instance().SetBattleBgm(music);
    GraphicsRegistry::Instance().ClearSlots();
    Continue(args.Semicolon(), kNextEnemyLine);
    // Every further ';'-ended line names an enemy and its level; the first four fill the slots in turn. A line
    // without its ';' takes the next one into its level.
    for (int32_t slot = 0;; ++slot) {
        const size_t semicolon = text_.find(';');
        if (semicolon == std::string::npos) break;
        const std::string_view line(text_.data(), semicolon);
        if (line.find_first_of("\r\n") != std::string_view::npos) ReportLineRun("Battle");
        const size_t split = line.find(' ');
        const CHARA_ID id = FindEventCharaId(line.substr(0, split), chara::ENEMY_NONE);
        const int32_t level = split == std::string_view::npos ? 0 : EventArgs::ParseInt(line.substr(split + 1));
        if (slot < kEnemySlotCount) player.SetEnemy(id, level, slot);
        Continue(semicolon, kNextEnemyLine);
    }
    text_.clear();
    state_ = kFinished;
}

}  // namespace palvo
