#pragma once

#include <QString>

class QMdiArea;

namespace store {
class Record;
class Store;
} // namespace store
namespace toolkit {
class ListWindow;
struct ListDecl;
} // namespace toolkit

namespace organiser {

// The address book ("Contacts"): by name, by telephone, fax or e-mail, or one category's.
class ContactList final {
public:
    enum Tab { ByLastName, ByFirstName, ByWorkPhone, ByHomePhone, ByFax, ByEmail, ByCategory };

    static toolkit::ListDecl declaration();
    // Opens the list in the frame's area (of its own without one); asked again, the open one
    // comes forward.
    static toolkit::ListWindow *open(store::Store &store, QMdiArea *area = nullptr);
};

// The contact as "Copy to Clipboard" puts it there: one part per line, each ended by a
// carriage return alone.
QString contactAsText(const store::Record &contact);

// Whether some tab of the list shows the contact: its orders leave out contacts blank in all
// their fields.
bool shownInContactList(const store::Record &contact);

} // namespace organiser
