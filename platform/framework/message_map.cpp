// Message-map lookup along the chain of base classes.
#include "platform/message_map.h"

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMap map{nullptr, {}};
    return &map;
}

const MessageEntry* CCmdTarget::FindMessageEntry(UINT message, WPARAM wParam) const {
    // Only a command is matched by code and id: wParam 0x00010064 gives code 1 and id 100. An
    // entry for any other message must hold 0 in both to be found.
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    // Maps nearer the start of the chain win, so an entry there hides a base's entry for the same
    // key.
    for (const MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->base ? map->base() : nullptr) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.message == message && entry.code == code && entry.id == id) return &entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(WPARAM wParam, LPARAM lParam) {
    const MessageEntry* entry = FindMessageEntry(WM_COMMAND, wParam);
    if (!entry) return FALSE;
    entry->call(*this, wParam, lParam);
    return TRUE;
}
