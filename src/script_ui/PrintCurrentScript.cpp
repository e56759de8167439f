/*
 * Declares the layout of the script listing once and prints it for one task, previewed first,
 * through toolkit's report runner.
 */
#include "script_ui/PrintCurrentScript.h"

#include "script_ui/ScriptLineDetails.h"
#include "store/KeyRead.h"
#include "store/Record.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "toolkit/ReportRun.h"

namespace script_ui {

namespace SCR = store::SCR;
using toolkit::Print;

namespace {

constexpr int DescriptionChars = 40;

QString printedDetails(const store::Record &line)
{
    return scriptDetails(line, DetailsFor::Print);
}

} // namespace

const toolkit::ReportDecl &scriptListing()
{
    // Built on the first call and shared after that. Both columns read SCR::ACTION, and the second
    // passes each line through printedDetails, which asks scriptDetails for its Print form.
    static const toolkit::ReportDecl decl{
        "PrintCurrentScript",
        "Script",
        store::TableId::Scripting,
        SCR::KeyID,
        {{"Action", {SCR::ACTION, Print::Text, nullptr, -1, -1, 27}, 1},
         {"Details", {SCR::ACTION, Print::Text, nullptr, -1, -1, 80, printedDetails}, 3}}};
    return decl;
}

void PrintCurrentScript(const store::Record &task, store::RecordContext &ctx, QWidget *parent)
{
    const qint64 id = task.number(store::SCH::ID);
    // Only this task's lines are read (SCR::ID equal to the Schedule record's ID), under the title
    // "Script: " followed by the first 40 characters of the description.
    toolkit::ReportRequest request{
        scriptListing(),
        QStringLiteral("Script: ") + task.text(store::SCH::Description).left(DescriptionChars),
        QString(), [id](store::KeyRead &read) { read.where(SCR::ID, id); }};
    toolkit::runPreviewedReport(request, ctx, parent);
}

} // namespace script_ui
