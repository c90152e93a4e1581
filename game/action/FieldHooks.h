#pragma once
// A test's own player unit in place of the heroine: when set, the field scene creates its player through it.
// Main thread only.
namespace palvo::action {

class FieldPlayerLink;

struct FieldHooks {
    // A field player in place of the heroine (tests), created with no owner (its pool reserved by the hook
    // itself); null when it cannot be made.
    FieldPlayerLink* (*createPlayer)() = nullptr;
};

FieldHooks& GetFieldHooks();

}  // namespace palvo::action
