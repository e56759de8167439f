/*
 * Moves one script line past its neighbours inside a single transaction on the Scripting
 * connection. It reads the task's lines and picks the ones the line passes. It then parks the line
 * above the highest number, shifts each passed line into the number just freed, and puts the line
 * into the last number freed. Any failed step rolls the transaction back and reports the step
 * through reportSwapError.
 */
#include "script_ui/MoveScriptLine.h"

#include "store/Connection.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/ScriptLines.h"
#include "store/tables/Scripting.h"

#include <algorithm>
#include <vector>

namespace script_ui {

namespace SCR = store::SCR;

namespace {

// Tells where a move failed: the line it was working on and the step.
void reportSwapError(store::RecordContext &ctx, const store::StoreError &e, qint64 task,
                     qint64 sequence, const char *section)
{
    // The section names the step that failed, from "Get Orig" to "Final Put", and the sequence is
    // the number of the line being written at that moment.
    ctx.messages().plain(QStringLiteral("Error!"),
                         QStringLiteral("Record swap error: \n%1\nScripting, SCR:KeyID\n"
                                        "Key Field SCR:ID = %2\nKey Field SCR:Sequence = %3\n"
                                        "Section = %4\n")
                             .arg(e.text())
                             .arg(task)
                             .arg(sequence)
                             .arg(QLatin1String(section)));
}

} // namespace

std::optional<store::Record> moveScriptLine(store::RecordContext &ctx, const store::Record &line,
                                            LineMove move)
{
    store::Connection &c = *ctx.connection(store::TableId::Scripting);
    const qint64 task = line.number(SCR::ID);
    const qint64 number = line.number(SCR::Sequence);
    const auto fail = [&](const store::StoreError &e, qint64 sequence, const char *section) {
        c.rollback();
        reportSwapError(ctx, e, task, sequence, section);
        return std::nullopt;
    };
    // From here on each failure goes through fail, which rolls back before reporting, so a
    // half-done renumbering is not committed.
    if (const store::StoreError e = c.begin(); !e.ok())
        return fail(e, number, "Get Orig");

    std::vector<store::Record> lines;
    // The code takes these lines to be in sequence order: those after the moved line are treated
    // as ahead of it, and the last one as holding the highest number.
    if (const store::StoreError e = store::readScriptLines(c, task, &lines); !e.ok())
        return fail(e, number, "Test Range");
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const store::Record &r) {
        return r.number(SCR::Sequence) == number;
    });
    // The moved line is read again at the caller's record position, so what gets written is the
    // row as stored. A failed read, or a number not found among the task's lines, ends the move as
    // RecordNotFound.
    store::Record moved(SCR::table());
    if (const store::StoreError e = store::fetchRecord(c, line.position(), &moved);
        !e.ok() || at == lines.end())
        return fail(e.ok() ? store::StoreError(store::ErrorCode::RecordNotFound) : e, number,
                    "Get Orig");

    // The lines it passes, nearest first.
    std::vector<store::Record> passed =
        move.direction == LineMove::Forward
            ? std::vector<store::Record>(at + 1, lines.end())
            : std::vector<store::Record>(std::make_reverse_iterator(at), lines.rend());
    if (move.stop == LineMove::ToAfter)
        std::erase_if(
            passed, [&](const store::Record &r) { return r.number(SCR::Sequence) <= move.after; });
    if (move.stop == LineMove::OneStep && passed.size() > 1)
        passed.erase(passed.begin() + 1, passed.end());
    // Nothing to pass (the first line moved back, the last moved forward, or nothing in between):
    // the transaction is dropped without a message.
    if (passed.empty()) {
        c.rollback();
        return std::nullopt;
    }

    // Out of the way first, above every number in use, so no two lines ever share one.
    moved.setNumber(SCR::Sequence, lines.back().number(SCR::Sequence) + 1);
    if (const store::StoreError e = store::putRecord(c, &moved); !e.ok())
        return fail(e, number, "Put Swap Out");
    // hole is the number just freed. Continuing the example: 5 goes to 6, 4 takes 5, 3 takes 4,
    // and the line lands in 3, right after 2.
    qint64 hole = number;
    for (store::Record &r : passed) {
        const qint64 next = r.number(SCR::Sequence);
        r.setNumber(SCR::Sequence, hole);
        if (const store::StoreError e = store::putRecord(c, &r); !e.ok())
            return fail(e, next, "Put Swap");
        hole = next;
    }
    moved.setNumber(SCR::Sequence, hole);
    if (const store::StoreError e = store::putRecord(c, &moved); !e.ok())
        return fail(e, hole, "Final Put");
    if (const store::StoreError e = c.commit(); !e.ok())
        return fail(e, hole, "Final Put");
    return moved;
}

} // namespace script_ui
