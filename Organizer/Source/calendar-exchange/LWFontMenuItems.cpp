// The fonts of the font pop-ups.
#include "Organizer/Source/calendar-exchange/LWFontMenuItems.h"

#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/FontNameResolver.h"

#include <QComboBox>

const QList<LWFontMenuItem>& lwFontMenuItems()
{
    // The installed fonts do not change while the panes are open.
    static const QList<LWFontMenuItem> items = [] {
        // Our system and user fonts, which the themes' defaults name.
        QList<LWFontMenuItem> list { { platform::FontNameResolver::systemFamily(),
                                         QStringLiteral("LucidaGrande") },
            { platform::Font::userFontOfSize(12).familyName(), QStringLiteral("Helvetica") } };
        platform::FontManager& manager = platform::FontManager::sharedFontManager();
        for (const QString& family : manager.availableFontFamilies()) {
            for (const platform::FontMember& member : manager.availableMembersOfFontFamily(family)) {
                if (member.fontName.isEmpty())
                    continue;
                const QString title = member.faceName.isEmpty() ? family : family + u' ' + member.faceName;
                list.append({ title, member.fontName });
            }
        }
        return list;
    }();
    return items;
}

void lwFillFontPopUp(QComboBox* popUp)
{
    popUp->clear();
    for (const LWFontMenuItem& item : lwFontMenuItems())
        popUp->addItem(item.title, item.fontName);
}
