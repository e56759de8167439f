#pragma once

#include <QStringList>

namespace store {
class RecordContext;
}
namespace toolkit {
struct FormDecl;
struct ListDecl;
} // namespace toolkit

// The contact category windows: the address book's own categories, apart from the tasks'.
namespace organiser {

const toolkit::ListDecl &BrowseContactCategories();
const toolkit::ListDecl &SelectContactCategories();
const toolkit::FormDecl &UpdateContactCategories();

// Every contact category's name in key order; the context needs ContactCategories open.
QStringList contactCategoryNames(store::RecordContext &ctx);

} // namespace organiser
