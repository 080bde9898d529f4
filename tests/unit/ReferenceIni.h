#pragma once

#include <QString>

#include <optional>
#include <vector>

// A plain reader of the INI form TIniFile reads, written for clarity rather than speed, so that
// the fast reader can be checked against it on any input. It shares nothing with TIniFile but
// the decoding of outside text (DecodeExternalText).
class TReferenceIni {
public:
    explicit TReferenceIni(const QString& text);
    static TReferenceIni FromFile(const QString& path);

    std::optional<QString> String(const QString& section, const QString& key) const;
    std::optional<int> Number(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    // The file TIniFile::UpdateFile writes for what was read, unchanged.
    QByteArray Written() const;

    struct TKey {
        QString Name; // without blanks at either end
        QString Raw;  // as it stands after "=", without blanks at the line's end
    };
    struct TSection {
        QString Name;
        std::vector<TKey> Keys;
    };
    const std::vector<TSection>& Sections() const { return sections_; }

private:
    const TSection* FindSection(const QString& name) const;
    const TKey* FindKey(const QString& section, const QString& key) const;
    std::vector<TSection> sections_;
};
