// WidgetRole: what a widget of the layer's own says of itself to the layer's general code (the
// focus a disabled control hands on, the description readers are given), so that code asks a type
// and never a class it would otherwise have to know. Private to the dialog layer.
#pragma once

#include <QWidget>

class WidgetRole {
public:
    // Takes the keyboard focus from the player's own Tab only: a control that loses the focus by
    // being disabled hands it past this one.
    virtual bool TakesFocusOnlyByTab() const { return false; }
    // Its accessible interface is the layer's own and reads the description CWnd keeps for it.
    virtual bool ReadsLayerDescription() const { return false; }

    // The role `widget` plays, or nullptr for a widget that plays none.
    static const WidgetRole* Of(const QWidget* widget) {
        return dynamic_cast<const WidgetRole*>(widget);
    }

protected:
    ~WidgetRole() = default;
};
