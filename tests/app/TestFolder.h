#pragma once
// A temporary folder of small invoice files for the tally's tests.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tallora::testing {

// One bare document with the given invoice total text (no total group when empty).
inline QByteArray Invoice(const QString& key, const QString& vNF)
{
    QString total = vNF.isNull() ? QString()
                                 : QStringLiteral("<total><ICMSTot><vNF>%1</vNF></ICMSTot></total>").arg(vNF);
    return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
                          "Id=\"NFe%1\"><ide><nNF>1</nNF></ide>%2</infNFe></NFe>\n")
        .arg(key, total)
        .toUtf8();
}

// A key with the given series and number (the issuer and the rest fixed).
inline QString Key(const QString& series, const QString& number, const QString& issuer = "12345678000199")
{
    return QStringLiteral("3518") + QStringLiteral("08") + issuer + QStringLiteral("65") + series + number +
           QStringLiteral("1000012345");
}

class TestFolder {
public:
    QString Path() const { return dir_.path(); }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // A file named after the key, holding the given documents.
    QString WriteInvoices(const QString& key, const QByteArray& documents) const
    {
        const QString name = key + QStringLiteral("-nfe.xml");
        Write(name, documents);
        return name;
    }

private:
    QTemporaryDir dir_;
};

} // namespace tallora::testing
