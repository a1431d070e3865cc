// What the dialog layer does about the cost of telling readers: Qt's accessibility bridge builds
// its messages to the accessibility bus on the GUI thread, and the layer has them put into the
// bus's wire format and sent on the bus connection's own thread. Private to the dialog layer.
//
// Implemented: every message the GUI thread sends on the bridge's connection (events, and the
// answers to readers' questions) goes to that connection's thread in the order it was sent,
// behind whatever Qt has already handed that thread, and is sent there as Qt would have sent it;
// the messages of one report of the bridge's go over together.
// Not implemented: other connections and other threads, which send as Qt does.
#pragma once

// From now on, the bridge's messages are encoded and sent off the GUI thread. Safe to call more
// than once.
void SendReaderMessagesOffTheGuiThread();

// While one is open on the GUI thread, the bridge's messages wait, and go to the connection's
// thread in one hand-over when the outermost one closes (each hand-over wakes that thread, which
// costs the GUI thread more than building a message). Open one only around the bridge's reports
// of accessibility events: the bridge sends nothing else on its connection there, so nothing of
// Qt's own can come between messages that wait.
class BusBatch {
public:
    BusBatch();
    ~BusBatch();
    BusBatch(const BusBatch&) = delete;
    BusBatch& operator=(const BusBatch&) = delete;

private:
    bool m_open;  // opened on the GUI thread
};
