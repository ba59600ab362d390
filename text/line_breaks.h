// How a text read from a file ends its lines. Every reader of a file the user gives (a bank to
// import, a check list, a batch list, a file for symbol processing, zhidu-cli's inputs) splits it
// by this one rule:
// - a text that holds CR LF anywhere ends its lines with CR LF, and a lone LF or CR in it stays
//   part of its line;
// - a text without CR LF ends its lines with LF, and a lone CR in it stays part of its line;
// - a text with neither CR LF nor LF ends its lines with CR.
// A text with none of them is one line. As with CR LF, a line end that follows a lead byte is that
// byte's trail and ends no line.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

enum class LineBreak { CrLf, Lf, Cr };

// Follows a text that arrives in pieces, back to back, and tells its line end.
class LineBreakScan {
  public:
    void Feed(std::string_view piece);
    // Once CR LF is seen, no later piece changes the result.
    bool Settled() const { return crLf_; }
    LineBreak Result() const;

  private:
    bool crLf_ = false;
    bool lf_ = false;
    bool cr_ = false;
    bool endsInCr_ = false;
};

LineBreak LineBreakOf(std::string_view text);

// `text` with its lines ended by CR LF, so that splitting it at CR LF gives the lines it holds by
// the rule above: a text with CR LF comes back as it is; in any other each LF (or CR) that starts a
// character becomes CR LF.
GbkText WithCrLfLineEnds(GbkText text);

} // namespace zhidu
