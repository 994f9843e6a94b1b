#include "app/cli/ShowCommand.h"

#include "app/cli/CommandLine.h"
#include "app/cli/Console.h"
#include "app/cli/ModelJson.h"
#include "app/engine/TallyEngine.h"
#include "app/platform/Platform.h"
#include "nfe/TalloraNFe.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

namespace tallora {

namespace {

const QString kShowHelp = QStringLiteral("talloraxml show --help");

} // namespace

QString ShowUsageText()
{
    return QStringLiteral(
        "Usage: talloraxml show [--] FILE\n"
        "\n"
        "Reads FILE into the document set as the tally does (one or more NF-e or NFC-e\n"
        "documents, bare or with their authorization protocol) and prints a JSON array\n"
        "with one object per document: \"NomeArq\" (the file name), \"Assinado\" (whether\n"
        "the document carries a signature) and every group of the model read so far,\n"
        "under the model's property names (\"infNFe\", \"Ide\", \"Emit\", \"Dest\", \"Total\"...).\n"
        "A file of an event (procEventoNFe, or evento with its retEvento) or of a voiding\n"
        "(ProcInutNFe, or inutNFe) prints one object: \"NomeArq\", \"Tipo\" and its model\n"
        "(\"evento\" and \"retEvento\", or \"inutNFe\" and \"retInutNFe\").\n"
        "Texts are strings, integers and amounts numbers (amounts with their exact\n"
        "decimal value), dates \"YYYY-MM-DDThh:mm:ss\" or null when absent, coded values\n"
        "the name of their member (\"tnSaida\").\n"
        "\n"
        "Exit status: 0 when every document was read; 1 when reading failed (the\n"
        "documents read so far, the failing one as far as it was filled, are printed,\n"
        "and the message goes to standard error); 2 for a usage error.\n");
}

int RunShow(const QStringList& arguments)
{
    QString file;
    bool options = true;
    for (const QString& argument : arguments) {
        if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            Write(stdout, ShowUsageText());
            return ExitOk;
        }
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return UsageError(QStringLiteral("unknown option '%1' for show").arg(argument), kShowHelp);
        if (!file.isNull())
            return UsageError(QStringLiteral("show takes one file, got also '%1'").arg(argument), kShowHelp);
        file = argument;
    }
    if (file.isNull())
        return UsageError(QStringLiteral("show needs a file: talloraxml show FILE"), kShowHelp);

    TTalloraNFe nfe;
    TNotasFiscais& documents = nfe.NotasFiscais();
    // One object per document: its file name, whether it is signed, then its model. Each
    // is written as soon as it is read and then let go, so memory does not grow with the
    // number of documents in the file.
    std::string text;
    JsonWriter writer(text);
    // A document of many items is written out as it is laid out, not held as text whole.
    writer.FlushWhenLarger(std::size_t(1) << 16, [](std::string& parte) {
        Write(stdout, parte);
        parte.clear();
    });
    // The opening bracket goes out with the first document: a run that fails for want of
    // memory before one is complete prints nothing but its message.
    bool printed = false;
    auto print = [&](NotaFiscal& document) {
        if (OutputFailed())
            return;
        printed = true;
        WriteShowObject(document, writer);
        Write(stdout, text);
        text.clear();
    };
    writer.BeginList();
    int status = ExitOk;
    QString failure;
    bool outOfMemory = false;
    try {
        documents.LoadFromFile(platform::FileSystemPath(file), false, print);
    } catch (const std::bad_alloc&) {
        // What was read is let go; the documents already printed are closed as a list.
        documents.Clear();
        outOfMemory = true;
        failure = Printable(file) + QStringLiteral(": ") + ErrorBoxText(QString::fromLatin1(kOutOfMemory));
        status = ExitFailure;
    } catch (const std::exception& error) {
        failure = ErrorBoxText(error);
        status = ExitFailure;
    }
    // A document whose reading failed stays in the set, as far as it was filled.
    for (std::size_t i = 0; i < documents.Count(); ++i)
        print(documents.Items(i));
    if (outOfMemory && !printed) {
        WriteLine(stderr, failure);
        return status;
    }
    // A file of an event or a voiding holds no document: its own model is printed.
    const auto printOther = [&](const auto& other) {
        WriteShowObject(other, writer);
        Write(stdout, text);
        text.clear();
    };
    for (const auto& evento : documents.Eventos())
        printOther(*evento);
    for (const auto& inutilizacao : documents.Inutilizacoes())
        printOther(*inutilizacao);
    writer.EndList();
    Write(stdout, text + '\n');
    FlushOutput();
    if (status != ExitOk)
        WriteLine(stderr, Printable(failure));
    return status;
}

} // namespace tallora
