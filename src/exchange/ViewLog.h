#pragma once

class QMdiArea;

namespace store {
class Store;
}

namespace toolkit {
class TextViewer;
}

namespace exchange {

// File > View Log: the event log, read-only, in the text viewer. The program goes on writing
// it meanwhile; the window shows it as it was when opened.
toolkit::TextViewer *ViewLog(store::Store &store, QMdiArea *area);

} // namespace exchange
