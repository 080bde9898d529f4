#include "res/Resources.h"

#include "res/DefaultGlyphs.h"
#include "res/GlyphState.h"
#include "toolkit/Errors.h"

#include <map>
#include <optional>

namespace {

// The bitmaps that are part of the program from the start: the default button glyphs.
void RegisterBuiltIns()
{
    for (int state = 0; state < GlyphStateCount; ++state)
        RegisterBitmapResource(QString::fromLatin1(GlyphResNames[state]), [state] { return DefaultGlyph(state); });
}

struct TEntry {
    TBitmapFactory factory;
    std::optional<TBitmap> made;
};

std::map<QString, TEntry>& Table()
{
    static std::map<QString, TEntry> table;
    static bool filled = false;
    if (!filled) {
        // Set first: the built-ins register through this very table.
        filled = true;
        RegisterBuiltIns();
    }
    return table;
}

QString Key(const QString& name)
{
    return name.toUpper();
}

} // namespace

void RegisterBitmapResource(const QString& name, TBitmapFactory factory)
{
    Table()[Key(name)] = TEntry {std::move(factory), std::nullopt};
}

bool BitmapResourceExists(const QString& name)
{
    return Table().count(Key(name)) != 0;
}

TBitmap LoadBitmapResource(const QString& name)
{
    auto& table = Table();
    const auto it = table.find(Key(name));
    if (it == table.end() || !it->second.factory)
        throw Exception(QStringLiteral("Resource %1 not found").arg(name));
    TEntry& entry = it->second;
    if (!entry.made)
        entry.made = entry.factory();
    return *entry.made;
}
