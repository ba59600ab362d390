// Keys grabbed from the whole desktop, so that they act whichever program has the keyboard focus.
// One backend per window system; the program sees only this interface.
#pragma once

#include <QKeySequence>

#include <functional>
#include <memory>

namespace zhidu {

class GlobalKeys {
  public:
    // Taken: another program holds the key. Unsupported: this backend cannot grab it (no such key
    // on the keyboard, or the session refuses).
    enum class Result { Grabbed, Taken, Unsupported };

    virtual ~GlobalKeys() = default;
    // Grabs the first key combination of `key` under `id` (a key grabbed before under that id is
    // released first); `pressed` runs on the GUI thread, after the event that reported the press;
    // `done` gets the result (it may come later, from an asynchronous backend).
    virtual void Grab(int id, const QKeySequence& key, std::function<void()> pressed,
                      std::function<void(Result)> done) = 0;
    virtual void ReleaseAll() = 0;
};

// The X11 backend when the application runs on xcb, else null.
std::unique_ptr<GlobalKeys> MakeX11GlobalKeys();
// The X11 backend on xcb, the desktop portal's in a Wayland session; null where neither exists
// (the offscreen platform).
std::unique_ptr<GlobalKeys> MakeGlobalKeys();

} // namespace zhidu
