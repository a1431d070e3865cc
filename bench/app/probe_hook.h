// Benchmark-only hook of the probe builds: reports the end of the first paint of the board.
//
// Linked only into the benchmark's probe programs, never into the game that players run. With
// ORVANE_PROBE=first-paint in its environment a probe prints "first-paint <ns>" (CLOCK_MONOTONIC)
// as soon as its board's first paint has returned, and exits at once; with ORVANE_PROBE=play it
// runs ProbePlay() after that paint instead, which ends with the program's window closed.
#pragma once

class QWidget;

// Provided by each probe program: the widget whose first paint ends the start-up (nullptr while
// it does not exist yet), and what the program does once it is on screen.
QWidget* ProbeTarget();
void ProbePlay();

// Waits for the window's next frame, as a player's clicks do: on Wayland a client that draws
// faster than the compositor takes its frames holds a shared-memory buffer for every frame in
// flight. For ProbePlay().
void WaitForNextFrame(QWidget* widget);
