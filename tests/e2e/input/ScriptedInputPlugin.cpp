// Loads TScriptedInput into the program under test: QT_QPA_GENERIC_PLUGINS=qarvelo-scripted-input:PIPE
// with QT_PLUGIN_PATH naming the folder above generic/.
#include "ScriptedInput.h"

#include <QGenericPlugin>

class TScriptedInputPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ScriptedInputPlugin.json")
public:
    QObject* create(const QString& key, const QString& parameters) override
    {
        if (key.compare(QLatin1String("qarvelo-scripted-input"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new TScriptedInput(parameters);
    }
};

#include "ScriptedInputPlugin.moc"
