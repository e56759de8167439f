/*
 * Imports a comma-delimited file into a table. fieldsOf and ImportAssignment match the file's
 * fields to table fields and give each file field a picture; columns turns the match into one
 * ImportColumn per file field, listing the table fields it fills. ImportRun::step reads lines in
 * batches inside a bulk transaction: fill parses one line into a fresh record, add stores it with
 * the next number when the table has a number field, and commit ends the transaction when it is
 * due or at the end. m_added counts records added and m_pending those not yet committed, so a
 * failed commit can take its records back off the count.
 */
#include "exchange/ImportRun.h"

#include "exchange/CsvFile.h"
#include "exchange/CsvLine.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeValues.h"
#include "store/Connection.h"
#include "store/EventLog.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Tables.h"
#include "store/Text.h"

namespace exchange {

namespace {

// How many times add reads the highest number again after a duplicate key before telling the user.
constexpr int NumberTries = 3;

// Characters no text holds: a line with one is not a record of a text file.
bool holdsBinary(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
    }
    return false;
}

} // namespace

// Gives a default picture for each field of the line: an unquoted field gets "@N30.9", which
// pictureKind takes as a number, and a quoted field gets "@S1000", taken as text.
LineFields fieldsOf(const QString &line)
{
    LineFields fields;
    CsvFieldReader reader(line);
    QString value;
    for (FieldFound found; (found = reader.next(&value)) != FieldFound::None;) {
        fields.values << value;
        fields.pictures << (found == FieldFound::Unquoted ? QStringLiteral("@N30.9")
                                                          : QStringLiteral("@S1000"));
    }
    return fields;
}

// For each target not yet assigned, an exact name is tried first, then the loose form. For
// example, "SCH:Start_Date" and "start date" both become "startdate". A name with no ':' is kept
// whole, since indexOf gives -1. Only the first match is used, and one file field may serve
// several targets. pictures must hold an entry for every shown value. A date or time picture is
// copied from the export declaration, so the field is read in the picture the export writes. The
// return value is the count newly assigned.
int ImportAssignment::assignByName(const ExchangeDecl &decl, const QStringList &shownValues)
{
    // A name as a user writes it: without the table's prefix, letter case, blanks, "_" or "-".
    const auto loosely = [](QString name) {
        name = name.mid(name.indexOf(u':') + 1).toCaseFolded();
        name.removeIf([](QChar c) { return c.isSpace() || c == u'_' || c == u'-'; });
        return name;
    };
    QStringList shownLoosely;
    for (const QString &value : shownValues)
        shownLoosely << loosely(value);
    int assigned = 0;
    for (std::size_t t = 0; t < decl.targets.size(); ++t) {
        if (fieldOfTarget.at(t) >= 0)
            continue;
        const int target = decl.targets[t];
        const QString name = exchangeName(decl.table, target);
        int found = int(shownValues.indexOf(name));
        if (found < 0)
            found = int(shownLoosely.indexOf(loosely(name)));
        if (found < 0)
            continue;
        fieldOfTarget[t] = found;
        ++assigned;
        for (const ExchangeField &exported : decl.exported) {
            if (exported.field == target &&
                pictureKind(QLatin1String(exported.picture)) == FieldKind::Formatted)
                pictures[found] = QLatin1String(exported.picture);
        }
    }
    return assigned;
}

// One column per picture, in file order. Every assigned fieldOfTarget must be a valid place in
// pictures, or at() throws.
std::vector<ImportColumn> ImportAssignment::columns(const ExchangeDecl &decl) const
{
    std::vector<ImportColumn> made;
    for (const QString &picture : pictures)
        made.push_back({picture, {}});
    for (std::size_t t = 0; t < decl.targets.size(); ++t) {
        if (const int field = fieldOfTarget.at(t); field >= 0)
            made.at(std::size_t(field)).targets.push_back(decl.targets[t]);
    }
    return made;
}

ImportRun::ImportRun(store::RecordContext &ctx, const ExchangeDecl &decl,
                     std::vector<ImportColumn> columns, CsvRecordReader &file, bool skipNames)
    : m_ctx(ctx), m_decl(decl), m_columns(std::move(columns)), m_file(file), m_skipNames(skipNames)
{}

qint64 ImportRun::linesRead() const
{
    return m_file.linesRead();
}

void ImportRun::note(qint64 line, const QString &text, bool imported)
{
    m_problems.push_back({line, text, imported});
    store::AddLog(QStringLiteral("Import line %1").arg(line), text);
}

// A line that is too long is refused with a note. An unclosed quote is kept, with a note. Blank
// lines are only counted. Any picture or store failure refuses the whole line; the record may
// already be partly filled, but step makes a fresh record for each line. A line is refused when
// every assigned field is blank; with no assigned fields, it passes. All notes for a kept line are
// joined into one problem marked as imported.
bool ImportRun::fill(const CsvRecord &line, store::Record *record)
{
    switch (line.problem) {
    case CsvRecord::Problem::TooLong:
        note(line.lineNumber,
             QStringLiteral("longer than %1 characters: not imported").arg(MaxLineChars), false);
        return false;
    case CsvRecord::Problem::Unclosed:
        break;
    case CsvRecord::Problem::None:
        break;
    }
    // A blank line (a spreadsheet's empty row, the end of a hand-made file) is no record.
    if (line.text.trimmed().isEmpty()) {
        ++m_blankLines;
        return false;
    }
    if (holdsBinary(line.text)) {
        note(line.lineNumber, QStringLiteral("holds characters that are not text: not imported"),
             false);
        return false;
    }
    CsvFieldReader fields(line.text);
    QString value;
    int found = 0;
    int assigned = 0; // import fields with a target
    bool anyValue = false;
    QStringList notes;
    if (line.problem == CsvRecord::Problem::Unclosed)
        notes << QStringLiteral("a quoted field is not closed: the rest of the line was taken "
                                "as its text");
    for (const ImportColumn &column : m_columns) {
        // A field the line ends before is empty, as spreadsheets leave the empty fields at
        // the end of a line out.
        if (fields.next(&value) != FieldFound::None)
            ++found;
        else
            value.clear();
        // A column with no targets still consumes its field, which keeps the later columns aligned
        // with the file.
        if (column.targets.empty())
            continue;
        ++assigned;
        anyValue = anyValue || !value.trimmed().isEmpty();
        // For a date or time, the stored number arrives as text, and storeText reads it back as a
        // whole number.
        const std::optional<QString> read = readByPicture(value, column.picture);
        if (!read) {
            note(line.lineNumber,
                 QStringLiteral("\"%1\" is not a value of the picture %2: not imported")
                     .arg(store::cutToChars(value, 40), column.picture),
                 false);
            return false;
        }
        for (int target : column.targets) {
            const StoredValue stored = storeText(*record, target, *read);
            if (!stored.stored) {
                note(line.lineNumber, stored.note + QStringLiteral(": not imported"), false);
                return false;
            }
            if (!stored.note.isEmpty())
                notes << stored.note;
        }
    }
    if (assigned > 0 && !anyValue) {
        note(line.lineNumber, QStringLiteral("has no value in the fields assigned: not imported"),
             false);
        return false;
    }
    int more = 0;
    while (fields.next(&value) != FieldFound::None)
        ++more;
    // For example, with 5 columns and a line of 7 fields, found is 5 and more is 2, giving "has 7
    // fields: the last 2 were not read".
    if (more > 0)
        notes << QStringLiteral("has %1 fields: the last %2 were not read")
                     .arg(found + more)
                     .arg(more);
    if (!notes.isEmpty())
        note(line.lineNumber, notes.join(QStringLiteral("; ")), true);
    return true;
}

// With a number field, the highest record on autoNumberKey is read and the record is given one
// more: a highest of 41 gives 42, and an empty table gives 1. A duplicate key clears the number so
// it is read again, up to NumberTries times. After a success, the number advances without another
// read. On any other failure, the open work is committed first. A lasting duplicate then offers
// Retry, which reopens the bulk transaction and loops; any other error is reported through fail.
bool ImportRun::add(store::Connection &c, store::Record *record)
{
    const store::TableDef &def = store::tableDef(m_decl.table);
    for (;;) {
        store::StoreError e;
        for (int tries = 0; tries < NumberTries; ++tries) {
            if (m_decl.numberField >= 0 && m_nextNumber == 0) {
                // One above the highest, read once in the transaction that adds the records:
                // no one else adds any while it is open.
                store::Record highest(def);
                e = store::KeyRead(def, def.autoNumberKey).backward().first(c, &highest);
                if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
                    break;
                m_nextNumber = e.ok() ? highest.number(m_decl.numberField) + 1 : 1;
            }
            if (m_decl.numberField >= 0)
                record->setNumber(m_decl.numberField, m_nextNumber);
            e = store::addRecord(c, record);
            if (!e.is(store::ErrorCode::DuplicateKey) || m_decl.numberField < 0)
                break;
            m_nextNumber = 0;
        }
        if (e.ok()) {
            ++m_nextNumber;
            return true;
        }
        // Tell the user with no transaction open: the lines added so far are kept.
        if (!commit())
            return false;
        if (e.is(store::ErrorCode::DuplicateKey) && m_decl.numberField >= 0) {
            store::MessageArgs args = store::argsFor(m_decl.table, e);
            m_nextNumber = 0;
            if (m_ctx.messages().show(25, args) == store::Button::Retry && c.beginBulk().ok())
                continue;
        } else {
            fail(e);
        }
        return false;
    }
}

// Marks the run both done and failed, so later steps return at once.
void ImportRun::fail(const store::StoreError &e)
{
    m_ctx.messages().stop(QStringLiteral("Cannot ADD to %1!").arg(QLatin1String(m_decl.what)),
                          QStringLiteral("Error #%1 - %2").arg(int(e.code())).arg(e.text()));
    m_done = m_failed = true;
}

// With no transaction open, there is nothing pending and the result is true. If the commit fails,
// the uncommitted records are taken off m_added because they were not kept. m_pending is zeroed
// either way.
bool ImportRun::commit()
{
    store::Connection &c = *m_ctx.connection(m_decl.table);
    if (!c.inTransaction())
        return true;
    const store::StoreError e = c.commit();
    if (!e.ok())
        m_added -= m_pending;
    m_pending = 0;
    if (!e.ok())
        fail(e);
    return e.ok();
}

// A failed run is not committed again, because the failure has already been reported.
void ImportRun::finish()
{
    if (!m_failed)
        commit();
    m_done = true;
}

// The commit's result is not checked here.
ImportRun::~ImportRun()
{
    // Stopped half way (Cancel): what was added is kept.
    if (store::Connection *c = m_ctx.connection(m_decl.table); c && c->inTransaction())
        c->commit();
}

// The first step rewinds the file and, when asked, skips the names line. Each step with no open
// transaction first checks takeBulkLoss and then begins a new bulk transaction. Every line read
// counts toward lines, including refused and blank ones. The file position is returned for the
// progress.
qint64 ImportRun::step(int lines)
{
    if (m_done)
        return m_file.position();
    store::Connection &c = *m_ctx.connection(m_decl.table);
    if (!m_started) {
        m_started = true;
        m_file.rewind();
        if (m_skipNames)
            m_file.next();
    }
    if (!c.inTransaction()) {
        // Committed since the last step, by this run or by another writer that needed the
        // file; or, when that failed, rolled back.
        if (const store::StoreError lost = c.takeBulkLoss(); !lost.ok()) {
            m_added -= m_pending;
            m_pending = 0;
            fail(lost);
            return m_file.position();
        }
        m_pending = 0;
        m_nextNumber = 0; // others may have added records meanwhile
        if (const store::StoreError e = c.beginBulk(); !e.ok()) {
            fail(e);
            return m_file.position();
        }
    }
    for (int n = 0; n < lines; ++n) {
        const std::optional<CsvRecord> line = m_file.next();
        if (!line) {
            m_done = true;
            break;
        }
        store::Record record(store::tableDef(m_decl.table));
        if (!fill(*line, &record))
            continue;
        if (!add(c, &record)) {
            m_done = m_failed = true;
            return m_file.position();
        }
        ++m_added;
        ++m_pending;
    }
    // Otherwise the transaction stays open into the next step, and its records stay pending until
    // bulkDue or the end of the file.
    if (m_done || c.bulkDue())
        commit();
    return m_file.position();
}

} // namespace exchange
