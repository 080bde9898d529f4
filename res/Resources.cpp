#include "res/Resources.h"

#include "res/DefaultGlyphs.h"
#include "toolkit/Errors.h"

#include <map>
#include <optional>

namespace {

// Modules whose bitmaps are part of the program from the start.
using TProvider = void (*)();
constexpr TProvider kBuiltInProviders[] = {
    RegisterDefaultGlyphs,
};

struct TEntry {
    TBitmapFactory factory;
    std::optional<TBitmap> made;
};

std::map<QString, TEntry>& Table()
{
    static std::map<QString, TEntry> table;
    static bool filled = false;
    if (!filled) {
        // Set first: the providers register through this very table.
        filled = true;
        for (TProvider provide : kBuiltInProviders)
            provide();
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
