// CBattleApp: the application object that runs the main dialog and ends with it.
#pragma once

#include "platform/winapp.h"

class CBattleApp : public CWinApp {
public:
    CBattleApp() = default;

    BOOL InitInstance() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};
