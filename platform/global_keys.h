// Keys that reach the program while another program has the focus.
#pragma once

#include <QKeySequence>

#include <functional>

namespace zhidu {

class GlobalKeys {
  public:
    enum class Result { Grabbed, Taken, Unsupported };
    virtual ~GlobalKeys() = default;
    virtual void Grab(int id, const QKeySequence& key, std::function<void()> pressed,
                      std::function<void(Result)> done) = 0;
    virtual void ReleaseAll() = 0;
};

} // namespace zhidu
