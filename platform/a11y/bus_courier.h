// What the dialog layer does about the cost of telling readers: Qt's accessibility bridge builds
// its messages to the accessibility bus on the GUI thread, and the layer has them put into the
// bus's wire format and sent on the bus connection's own thread. Private to the dialog layer.
//
// Implemented: every message the GUI thread sends on the bridge's connection (events, and the
// answers to readers' questions) goes to that connection's thread in the order it was sent,
// behind whatever Qt has already handed that thread, and is sent there as Qt would have sent it.
// Not implemented: other connections and other threads, which send as Qt does.
#pragma once

// From now on, the bridge's messages are encoded and sent off the GUI thread. Safe to call more
// than once.
void SendReaderMessagesOffTheGuiThread();
