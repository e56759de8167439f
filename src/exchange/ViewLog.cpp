#include "exchange/ViewLog.h"

#include "store/FileNames.h"
#include "store/Store.h"
#include "toolkit/TextViewer.h"

namespace exchange {

namespace {

// Read by the name the log is asked for by; the file written is found whatever its case.
constexpr const char *LogFileName = "TL97EVNT.LOG";

const toolkit::TextViewerDecl ViewLogWindow{"ViewLog", "View Log"};

} // namespace

toolkit::TextViewer *ViewLog(store::Store &store, QMdiArea *area)
{
    return toolkit::showTextViewer(
        ViewLogWindow, store::resolveFileName(store.folder(), QLatin1String(LogFileName)), store,
        area);
}

} // namespace exchange
