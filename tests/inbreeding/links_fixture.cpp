/*
 * Turns short strings into parent links, in the order given, so that a pedigree fits on a few
 * lines of a test.
 */
#include "links_fixture.h"

using namespace Qt::StringLiterals;

std::vector<ParentLink> linksFrom(const QStringList &descriptions)
{
    std::vector<ParentLink> links;
    for (const QString &description : descriptions) {
        const QStringList parts = description.split(u':');
        ParentLink link;
        // A part that is left out or is no number reads as 0, an unknown parent.
        link.id = parts.value(0).toLongLong();
        link.sireId = parts.value(1).toLongLong();
        link.damId = parts.value(2).toLongLong();
        link.sex = parts.size() > 3 ? parts[3] : u"u"_s;
        link.name = u"A"_s + parts.value(0);
        links.push_back(link);
    }
    return links;
}
