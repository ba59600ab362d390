// A column of texts stored back to back in one buffer, so that a search over all of them is one
// pass over contiguous bytes.
#pragma once

#include "text/gbk_text.h"

#include <string_view>
#include <vector>

namespace zhidu {

class KeyColumn {
  public:
    std::size_t Size() const { return ends_.size(); }
    std::string_view At(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }

    void Append(std::string_view key) {
        bytes_.append(key);
        ends_.push_back(bytes_.size());
    }
    void RemoveAt(std::size_t i);
    void Clear() {
        bytes_.clear();
        ends_.clear();
    }

    // The indexes, in order, of the keys that contain `sought` (FindText(key, sought) != -1).
    std::vector<std::size_t> Containing(std::string_view sought) const;

  private:
    std::string bytes_;
    std::vector<std::size_t> ends_; // ends_[i] is one past the last byte of key i
};

} // namespace zhidu
