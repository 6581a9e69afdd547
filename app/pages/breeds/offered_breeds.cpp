/*
 * Sorts the readable breeds by name and words a notice about the unreadable rows from their count
 * and the first error; without an error the notice stays unset, which the breed list takes as no
 * problem.
 */
#include "pages/breeds/offered_breeds.h"

#include "pages/unreadable_records.h"

#include <algorithm>
#include <iterator>

OfferedBreeds offeredBreeds(DecodedRecords<Breed> decoded)
{
    OfferedBreeds offered;
    offered.breeds = QList<Breed>(std::make_move_iterator(decoded.records.begin()),
                                  std::make_move_iterator(decoded.records.end()));
    std::stable_sort(
        offered.breeds.begin(), offered.breeds.end(),
        [](const Breed &first, const Breed &second) { return first.name < second.name; });
    if (decoded.firstError) {
        offered.unreadable =
            unreadableText(decoded.unreadable, u"breed", u"breeds", *decoded.firstError);
    }
    return offered;
}
