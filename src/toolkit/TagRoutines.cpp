/*
 * Counts and clears a table's tags in batches inside a progress window, so long runs can be
 * watched and cancelled. Each batch is a store call whose error halts the program through
 * haltOnTagError, with a label naming the step. NewTag_ counts first, then tries a quick empty of
 * the file, and only falls back to deleting batch by batch when that did not empty it.
 */
#include "toolkit/TagRoutines.h"

#include "store/MessagePresenter.h"
#include "store/Tags.h"
#include "toolkit/ProgressWindow.h"

namespace toolkit {

namespace {

constexpr int TagsPerTick = 1000;
// How long the quick emptying waits for the file.
constexpr int QuickLockMs = 1000;

} // namespace

void haltOnTagError(store::MessagePresenter &messages, const store::StoreError &error,
                    const char *label)
{
    // For code 5 with text T and label L this reads "Error #5 - T (L)".
    messages.halt(QStringLiteral("Error #%1 - %2 (%3)")
                      .arg(int(error.code()))
                      .arg(error.text(), QLatin1String(label)));
}

qint64 CntTag_(store::Connection &tags, int table, store::MessagePresenter &messages,
               QWidget *parent)
{
    store::StoreError failed;
    qint64 counted = 0;
    qint64 last = 0;
    bool atEnd = false;
    // Total 0, as the count is what is being found; each tick counts up to units tags after key
    // last, which the call advances, so the next tick resumes there.
    ProgressWindow progress(
        0, TagsPerTick,
        [&](int units) {
            int got = 0;
            failed = store::countTagsAfter(tags, table, last, units, &got, &last);
            counted += got;
            atEnd = !failed.ok() || got < units;
            return counted;
        },
        parent, QStringLiteral("Counting Tags"));
    progress.setFinished([&atEnd] { return atEnd; });
    const bool done = progress.run();
    if (!failed.ok()) {
        haltOnTagError(messages, failed, "CntTag_/NEXT");
        return -1;
    }
    // -1 for a cancelled count as well as after an error halt.
    return done ? counted : -1;
}

bool NewTag_(store::Connection &tags, int table, store::MessagePresenter &messages, QWidget *parent)
{
    const qint64 count = CntTag_(tags, table, messages, parent);
    // 0 tags: nothing to clear, so true; -1 (cancelled or failed): false.
    if (count <= 0)
        return count == 0;
    bool emptied = false;
    if (const store::StoreError e = store::emptyTagsQuickly(tags, table, QuickLockMs, &emptied);
        !e.ok()) {
        haltOnTagError(messages, e, "NewTag_/TryQuick/EMPTY");
        return false;
    }
    // When it did not empty, tags are deleted in batches, with the count found sizing the progress
    // bar.
    if (emptied)
        return true;
    store::StoreError failed;
    qint64 removed = 0;
    bool atEnd = false;
    ProgressWindow progress(
        count, TagsPerTick,
        [&](int units) {
            int deleted = 0;
            // Each tick deletes up to units tags; fewer than asked means none are left.
            failed = store::deleteSomeTags(tags, table, units, &deleted);
            removed += deleted;
            atEnd = !failed.ok() || deleted < units;
            return removed;
        },
        parent, QStringLiteral("Clearing Tags"));
    progress.setFinished([&atEnd] { return atEnd; });
    const bool done = progress.run();
    if (!failed.ok()) {
        haltOnTagError(messages, failed, "NewTag_/SlowButSure/DELETE");
        return false;
    }
    return done;
}

} // namespace toolkit
