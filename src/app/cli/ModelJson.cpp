/*
 * Turns documents, events and voidings into JSON by walking their model with a visitor that
 * forwards each call to a JsonWriter. Nothing is collected in between: text reaches the writer's
 * string in the order of the walk. The WriteModel overloads add only members, while the
 * WriteShowObject overloads also open and close the object around them and put the file's own
 * facts first.
 */
#include "app/cli/ModelJson.h"

#include "model/Visita.h"

namespace tallora {

namespace {

// Where the model's walk meets the writer: the visitor's calls are the model's own
// (named in Portuguese, as the model is), the writer's the command line's.
class ModelVisitor : public VisitanteModelo {
public:
    // Keeps only a reference, so the writer must outlive the visitor; WriteWalk makes a new
    // visitor for each walk.
    explicit ModelVisitor(JsonWriter& writer) : writer_(writer) {}

    void ValorTexto(std::string_view nome, const Texto& valor) override { writer_.String(nome, TextoView(valor)); }
    void ValorInteiro(std::string_view nome, std::int64_t valor) override { writer_.Integer(nome, valor); }
    void ValorReal(std::string_view nome, double valor) override { writer_.Double(nome, valor); }
    void ValorMoeda(std::string_view nome, Currency valor) override { writer_.Amount(nome, valor); }
    void ValorData(std::string_view nome, TDateTime valor) override { writer_.DateTime(nome, valor); }
    // The member's name goes out as a JSON string, not as a number.
    void ValorEnum(std::string_view nome, std::string_view membro) override { writer_.String(nome, membro); }
    void ValorLogico(std::string_view nome, bool valor) override { writer_.Bool(nome, valor); }
    void InicioObjeto(std::string_view nome) override { writer_.BeginObject(nome); }
    void FimObjeto() override { writer_.EndObject(); }
    void InicioLista(std::string_view nome) override { writer_.BeginList(nome); }
    void FimLista() override { writer_.EndList(); }

private:
    JsonWriter& writer_;
};

// A model written through the model's walk.
template <class Modelo>
void WriteWalk(const Modelo& modelo, JsonWriter& writer)
{
    ModelVisitor visitor(writer);
    // Opens no object of its own, so the caller must have one open: with nothing open, the
    // writer's Key returns early and leaves out names and commas.
    VisitarCampos(modelo, visitor);
}

// An event or voiding file of show's list: its name, its kind, then its model.
template <class Modelo>
void WriteFileObject(const Texto& nome, std::string_view tipo, const Modelo& modelo, JsonWriter& writer)
{
    // Opened without a name because it is an item of the caller's list; a name here would put a
    // key inside a list.
    writer.BeginObject();
    writer.String("NomeArq", TextoView(nome));
    writer.String("Tipo", tipo);
    WriteWalk(modelo, writer);
    writer.EndObject();
}

} // namespace

void WriteModel(const TNFe& nfe, JsonWriter& writer) { WriteWalk(nfe, writer); }

void WriteModel(const TProcEventoNFe& evento, JsonWriter& writer) { WriteWalk(evento, writer); }

void WriteModel(const TProcInutNFe& inutilizacao, JsonWriter& writer) { WriteWalk(inutilizacao, writer); }

void WriteShowObject(const NotaFiscal& document, JsonWriter& writer)
{
    writer.BeginObject();
    writer.String("NomeArq", TextoView(document.NomeArq()));
    writer.Bool("Assinado", document.Assinado());
    // The walk's groups land beside NomeArq and Assinado in the same object, not under a key of
    // their own.
    WriteWalk(document.NFe(), writer);
    writer.EndObject();
}

void WriteShowObject(const EventoNFe& evento, JsonWriter& writer)
{
    // The kind is fixed by the overload chosen, not read from the file's content.
    WriteFileObject(evento.NomeArq, "procEventoNFe", evento.Evento, writer);
}

void WriteShowObject(const InutilizacaoNFe& inutilizacao, JsonWriter& writer)
{
    WriteFileObject(inutilizacao.NomeArq, "ProcInutNFe", inutilizacao.Inutilizacao, writer);
}

} // namespace tallora
