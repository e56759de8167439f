/*
 * Builds the program's numbered user messages from one fixed table of rows. standardMessage scans
 * the rows in order and takes the first row whose number matches and whose variant applies to the
 * given arguments. Numbers 15, 29 and 31 have two rows each, and the two rows of a number can
 * never both apply, so their order in the list does not matter. The chosen row's text has its
 * {name} placeholders filled from the arguments, and its caption, icon, buttons and halt settings
 * are copied into the result. argsFor fills only the error and the table's label, which covers
 * most table messages.
 */
#include "store/StandardMessage.h"

#include "store/Tables.h"

namespace store {

namespace {

// Which of a number's texts a row is: most numbers have one; 15, 29 and 31 have two.
enum class Variant { Only, Alternate, Plain, RecordChanged, OtherError };

// One numbered message. Its text names what it is told in braces: {error}, {file}, {op} (and
// {op-lower}), {key}, {field}, {range}. A halting message ends the program after it, showing
// `halt`, when the answer is `haltOn`.
struct MessageRow {
    // Several rows may share a number; only the variant tells them apart.
    int number;
    Variant variant;
    const char *caption;
    const char *text;
    // With these defaults, a row that gives only number, variant, caption and text becomes an
    // exclamation box with a single OK button that never halts.
    Icon icon = Icon::Exclamation;
    Buttons buttons = Buttons::Ok;
    Button defaultButton = Button::Ok;
    // A null halt leaves haltText empty, so haltsAfter is false for every answer.
    const char *halt = nullptr;
    // For message 2, haltOn is No: answering No to the rebuild question ends the program, while
    // Yes continues. For the OK-only halting messages, the default Ok means the program always
    // ends after them.
    Button haltOn = Button::Ok;
};

// Every numbered message, in number order.
const std::vector<MessageRow> &messageRows()
{
    // The function-local static is built once, on the first call, and C++ guarantees that this
    // initialisation runs only once even with concurrent callers.
    static const std::vector<MessageRow> rows = [] {
        const Icon Q = Icon::Question;
        const Icon E = Icon::Exclamation;
        using enum Variant;
        return std::vector<MessageRow>{
            {1, Only, "Invalid File",
             "Error: ({error}) accessing {file}.  Press OK to end this application.", E,
             Buttons::Ok, Button::Ok, "Invalid File!"},
            {2, Only, "Invalid Key", "{file} key file is invalid.  Do you want to rebuild the key?",
             Q, Buttons::YesNo, Button::Yes, "Invalid Key!", Button::No},
            {3, Only, "Key Rebuild Error",
             "Error: ({error}) repairing key for {file}.  Press OK to end this application.", E,
             Buttons::Ok, Button::Ok, "Error Rebuilding Key!"},
            {4, Only, "File Creation Error",
             "Error: ({error}) creating {file}.  Press OK to end this application.", E, Buttons::Ok,
             Button::Ok, "File Creation Error!"},
            {5, Only, "File Creation Error",
             "Error: ({error}) opening created file:{file}.  Press OK to end this "
             "application.",
             E, Buttons::Ok, Button::Ok, "File Creation Error!"},
            {10, Only, "Range Error", "The value of {field} must be between {range}."},
            {12, Only, "Referential Integrity Update Error",
             "This record is referenced from the file {file}.  Linking field(s) have been "
             "restricted from change and have been reset to original values."},
            {13, Only, "Referential Integrity Delete Error",
             "This record is referenced from the file {file}.  This record cannot be deleted "
             "while these references exist."},
            {14, Only, "Record Insert Error",
             "An error was experienced during the update of record.  Error: {error}."},
            {15, RecordChanged, "Update Operation Error",
             "This record was changed by another station."},
            {15, OtherError, "Update Operation Error",
             "An error ({error}) was experienced when attempting to update a record from the "
             "file.  Probable Cause: {file}."},
            {16, Only, "Record Update Error",
             "An error was experienced changing this record.  Do you want to try to save again?", E,
             Buttons::YesNoCancel, Button::Cancel},
            {17, Only, "Delete Operation Error",
             "An error ({error}) was experienced when attempting to delete a record from the file "
             "{file}."},
            {18, Only, "Record Update Error",
             "An error was experienced deleting this record.  Do you want to try to save again?", E,
             Buttons::YesNoCancel, Button::Cancel},
            {19, Only, "Invalid Request",
             "This procedure was called to insert a record, however inserts are not allowed for "
             "this procedure.  Press OK to return to the calling procedure"},
            {20, Only, "Invalid Request",
             "This procedure was called to change a record, however changes are not allowed for "
             "this procedure.  Press OK to return to the calling procedure"},
            {21, Only, "Invalid Request",
             "This procedure was called to delete a record, however deletions are not allowed for "
             "this procedure.  Press OK to return to the calling procedure"},
            {24, Only, "Duplicate Key Error",
             "Adding this record creates a duplicate entry for the key:{key}"},
            {25, Only, "Auto Increment Error",
             "Attempts to automatically number this record have failed.  Error: {error}.", E,
             Buttons::RetryCancel, Button::Cancel},
            {26, Only, "File Load Error", "{file} File Load Error.  Error: {error}."},
            {27, Only, "Cancel Request", "Are you certain you want to stop loading {file}?", Q,
             Buttons::OkCancel, Button::Cancel},
            {28, Only, "File Load Error",
             "{file} File Load Error.  The file you've requested contains no text."},
            {29, Alternate, "Beginning of File Error",
             "The beginning of the viewed file was encountered.  Do you want to start again from "
             "the end of the file?",
             Q, Buttons::YesNo, Button::Yes},
            {29, Plain, "End of File Error",
             "The end of the viewed file was encountered.  Do you want to start again from the "
             "beginning?",
             Q, Buttons::YesNo, Button::Yes},
            {30, Only, "File Access Error", "File ({file}) could not be opened.  Error: {error}.",
             E, Buttons::Ok, Button::Ok, "Disk Error"},
            {31, Alternate, "Process DELETE Error",
             "An error was experienced when deleting a record from the {file} file.  Error: "
             "{error}"},
            {31, Plain, "Process PUT Error",
             "An error was experienced when making changes to the {file} file.  Error: {error}"},
            {32, Only, "Confirm Delete",
             "You've selected to delete the highlighted record.  Press OK to confirm deletion of "
             "this record.",
             Q, Buttons::OkCancel, Button::Cancel},
            {34, Only, "Transaction Framing Error",
             "Error: ({error}) attempting to frame the {op-lower} transaction on {file}.  {op} "
             "transaction cancelled."},
            {35, Only, "Record Retrieval Error",
             "Error: ({error}) attempting to access a record from the {file} file.  Returning to "
             "previous window."},
            {36, Only, "View Open Error",
             "Error: ({error}) attempting to open the current VIEW.\nFilter and Range Limits "
             "ignored.\n\nRelated File: {file}"},
            {38, Only, "Record Was Not Updated",
             "This record was changed by another station. Those changes will now be displayed. "
             "Use the Ditto Button or Ctrl+' to recall your changes."},
        };
    }();
    return rows;
}

// Decides whether a row's variant matches the arguments. Only rows always match. The Alternate and
// Plain rows split on the alternate flag, and the 15 rows split on the error's code.
bool applies(Variant variant, const MessageArgs &a)
{
    switch (variant) {
    case Variant::Only:
        return true;
    case Variant::Alternate:
        return a.alternate;
    case Variant::Plain:
        return !a.alternate;
    case Variant::RecordChanged:
        // No error at all also counts as "record changed", so standardMessage(15) with default
        // arguments gives the "changed by another station" text.
        return a.error.ok() || a.error.is(ErrorCode::RecordChanged);
    case Variant::OtherError:
        // This is defined as the exact complement of RecordChanged, so one of the two 15 rows
        // always applies.
        return !applies(Variant::RecordChanged, a);
    }
    // Reached only for a value outside the enum; such a row never applies.
    return false;
}

// The text with each {name} replaced by what the message is told, in one pass, so a value that
// itself holds braces is never read as a name.
QString filled(const char *text, const MessageArgs &a)
{
    // Each placeholder name is paired with its replacement. op-lower is derived from op, so
    // "Update" gives "update".
    const std::pair<const char *, QString> values[] = {{"error", a.error.text()},
                                                       {"file", a.file},
                                                       {"op", a.op},
                                                       {"op-lower", a.op.toLower()},
                                                       {"key", a.key},
                                                       {"field", a.field},
                                                       {"range", a.range}};
    const QString source = QString::fromUtf8(text);
    QString out;
    // Scans character by character. At a '{' it looks for the next '}' and checks the text between
    // them against the known names. For example, "({error}) accessing" with an engine error gives
    // "(disk fault (10)) accessing".
    for (qsizetype i = 0; i < source.size(); ++i) {
        const qsizetype end = source.at(i) == u'{' ? source.indexOf(u'}', i) : -1;
        // When no '}' follows, end is -1 and the name is empty. That matches no entry, so the '{'
        // is copied as it stands.
        const QStringView name =
            end > i ? QStringView(source).mid(i + 1, end - i - 1) : QStringView();
        const auto value = std::find_if(std::begin(values), std::end(values), [&](const auto &v) {
            return name == QLatin1String(v.first);
        });
        if (value != std::end(values)) {
            out += value->second;
            // Jumping to the closing brace lets the loop's ++i resume just after it. An unknown
            // name such as "{x}" is not skipped: its characters are copied one by one.
            i = end;
        } else {
            out += source.at(i);
        }
    }
    return out;
}

} // namespace

// The scan is linear over the rows and returns on the first row that matches and applies.
StandardMessage standardMessage(int number, const MessageArgs &a)
{
    for (const MessageRow &row : messageRows()) {
        if (row.number != number || !applies(row.variant, a))
            continue;
        StandardMessage m;
        m.number = number;
        m.caption = QString::fromLatin1(row.caption);
        m.text = filled(row.text, a);
        m.icon = row.icon;
        m.buttons = row.buttons;
        m.defaultButton = row.defaultButton;
        m.haltText = row.halt ? QString::fromLatin1(row.halt) : QString();
        m.haltOn = row.haltOn;
        return m;
    }
    // Q_ASSERT_X aborts only in debug builds. In release builds an unknown number falls through to
    // a generic "Error" box whose text is "Message N", with an OK button and no halt.
    Q_ASSERT_X(false, "standardMessage", "no such message");
    StandardMessage m;
    m.number = number;
    m.caption = QStringLiteral("Error");
    m.text = QStringLiteral("Message %1").arg(number);
    return m;
}

// Only error and file are set here; op, key, field, range and alternate keep their defaults.
MessageArgs argsFor(TableId id, const StoreError &e)
{
    MessageArgs args;
    args.error = e;
    args.file = QString::fromLatin1(tableDef(id).label);
    return args;
}

} // namespace store
