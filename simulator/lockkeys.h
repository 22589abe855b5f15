// The keyboard's Caps, Num and Scroll Lock indicators, where the windowing system reports them (the X
// keyboard extension); elsewhere (offscreen, Wayland without X) ReadLockKeys returns false.
#pragma once

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

bool ReadLockKeys(LockKeyState& state);
