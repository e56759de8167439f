/*
 * Looks up a task category by name without regard to case and gives back its stored spelling.
 * categoryNamed also adds the category when the lookup finds none. When that add fails but a
 * second lookup then finds the name, the error is dropped, so a category added meanwhile by
 * another writer still counts as found.
 */
#include "store/TaskCategories.h"

#include "store/KeyRead.h"
#include "store/RecordIo.h"
#include "store/tables/Categories.h"

namespace store {

namespace {

StoreError findCategory(Connection &categories, const QString &name, Record *found)
{
    // Uses the KEYCATEGORY key with a case-blind match on the name and takes the first record it
    // yields.
    return KeyRead(CAT::table(), CAT::KEYCATEGORY)
        .whereNoCase(CAT::Category, name)
        .first(categories, found);
}

} // namespace

StoreError existingCategory(Connection &categories, const QString &name, QString *spelling)
{
    Record category(CAT::table());
    const StoreError e = findCategory(categories, name, &category);
    if (e.ok())
        *spelling = category.text(CAT::Category);
    return e;
}

StoreError categoryNamed(Connection &categories, const QString &name, QString *spelling)
{
    Record category(CAT::table());
    StoreError e = findCategory(categories, name, &category);
    if (e.is(ErrorCode::RecordNotAvailable)) {
        category.setText(CAT::Category, name);
        e = addRecord(categories, &category);
        // Only a failed add is retried as a lookup. If the name is then found, that record's
        // spelling is returned with no error; otherwise the add's error stands.
        if (!e.ok() && findCategory(categories, name, &category).ok())
            e = {};
    }
    if (e.ok())
        *spelling = category.text(CAT::Category);
    return e;
}

} // namespace store
