#pragma once
// The document set: loading a file turns its bytes into text, splits the text into
// documents at their closing tags and reads each document into its own model.
#include "model/Eventos.h"
#include "model/NFe.h"
#include "model/NFeR.h"
#include "nfe/Componente.h"
#include "util/Texto.h"
#include "util/TextoCompacto.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string_view>
#include <vector>

namespace tallora {

class TConfiguracoesNFe;
struct SecaoSemMarcas;

// An event file read (a cancellation, a correction letter...): its model and its name.
struct EventoNFe {
    Texto NomeArq;
    TProcEventoNFe Evento;
};
// A voiding file read: its model and its name.
struct InutilizacaoNFe {
    Texto NomeArq;
    TProcInutNFe Inutilizacao;
};
class TTalloraNFe;
class TNotasFiscais;

// One document: its model, its reader and the text it was read from.
class NotaFiscal {
public:
    explicit NotaFiscal(TNotasFiscais& colecao);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return *FNFe; }
    const TNFe& NFe() const { return *FNFe; }
    TNFeR& NFeR() { return *FNFeR; }

    // Reads one document's text into the model; true when it returns.
    bool LerXML(TextoView AXML);
    // From this many characters, a text read as it stands is looked at for sections before
    // it is read (without them, its original shares the reader's text), and the structure
    // of its tags is let go once it is read.
    static constexpr std::size_t kTextoGrande = std::size_t(1) << 20;
    // Assigning the original text runs only the first step of LerXML; assigning the
    // XML runs all of it.
    void XMLOriginal(TextoView AXML);
    const Texto& XMLOriginal() const { return FXMLOriginal.Ver(); }
    void XML(TextoView AXML) { LerXML(AXML); }
    // A signed document's signed text is its original text: it is not held twice.
    const Texto& XMLAssinado() const { return FAssinadoEhOriginal ? FXMLOriginal.Ver() : FXMLAssinado; }
    // Whether XMLAssinado is not empty, without asking for the text: an original with a
    // signature is never empty.
    bool Assinado() const { return FAssinadoEhOriginal || !FXMLAssinado.empty(); }
    void XMLAssinado(Texto texto)
    {
        FXMLAssinado = std::move(texto);
        FAssinadoEhOriginal = false;
    }
    const Texto& NomeArq() const { return FNomeArq; }
    void NomeArq(Texto nome) { FNomeArq = std::move(nome); }
    const Texto& Alertas() const { return FAlertas; }
    const Texto& ErroValidacao() const { return FErroValidacao; }
    const Texto& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const Texto& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

private:
    friend class TNotasFiscais;
    // LerXML when the caller may already hold the text's ANSI bytes and knows whether
    // every character survives the ANSI code page, and may know the text's comments,
    // CDATA sections, processing instructions and document type declaration (`secoes`,
    // as AcharSecoes finds them; none at all when empty).
    bool LerXML(Texto AXML, const std::string_view* bytesAnsi, bool sobreviveAnsi,
                const std::vector<SecaoSemMarcas>* secoes = nullptr);
    // Keeps the original text (XMLOriginal without telling whether it is signed).
    void GuardarOriginal(TextoView AXML);

    std::unique_ptr<TNFe> FNFe;
    std::unique_ptr<TNFeR> FNFeR;
    const TConfiguracoesNFe& FConfiguracoes;
    Texto FXMLAssinado;
    bool FAssinadoEhOriginal = false;
    // Kept compact, or shared with the reader: nothing reads it while the document is
    // read, nor does the tally.
    TextoCompacto FXMLOriginal;
    Texto FAlertas, FErroValidacao, FErroValidacaoCompleto, FErroRegrasdeNegocios;
    Texto FNomeArq;
};

class TNotasFiscais {
public:
    // Refuses an owner that is not an NF-e component.
    explicit TNotasFiscais(TComponent* AOwner);
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    // A new document at the end, seeded from the component's settings.
    NotaFiscal& Add();
    NotaFiscal& Items(std::size_t Index);
    NotaFiscal& GetItem(std::size_t Index) { return Items(Index); }
    std::size_t Count() const { return FItens.size(); }
    // Clears the documents, the events and voidings and what was left incomplete.
    void Clear()
    {
        FItens.clear();
        FEventos.clear();
        FInutilizacoes.clear();
        FIncompleto.clear();
    }

    // A file that holds no document but an event (procEventoNFe, or a bare evento with its
    // retEvento) or a voiding (ProcInutNFe, or a bare inutNFe) is read into one of these;
    // it is no document: Count() and the load's result leave it out.
    std::vector<std::unique_ptr<EventoNFe>>& Eventos() { return FEventos; }
    std::vector<std::unique_ptr<InutilizacaoNFe>>& Inutilizacoes() { return FInutilizacoes; }
    // What the loads since the last Clear found cut off at the end of a text (a document,
    // an event or a voiding opened and never closed), as a short reason; empty when
    // nothing was. The pieces before it are read as usual.
    const Texto& Incompleto() const { return FIncompleto; }

    // Each returns true when the set holds at least one document afterwards. A file or
    // stream is bytes, read as its byte-order mark, its XML declaration or (without an
    // encoding declaration) its bytes tell (UTF-8 when they are valid UTF-8, else the
    // ANSI code page); a string is text read by the ANSI code page.
    // A file that cannot be read raises EFOpenError naming the path; a reader failure
    // ends the load with the documents read so far left in the set.
    bool LoadFromFile(const std::filesystem::path& CaminhoArquivo, bool AGerarNFe = false);
    // The same, handing each document to `aoLer` as soon as it is read, its NomeArq set;
    // the document leaves the set when the call returns, so however many documents the
    // file holds, one at a time is in memory. A document whose reading failed stays in
    // the set. True when a document was handed out or the set holds one.
    using AoLerDocumento = std::function<void(NotaFiscal&)>;
    bool LoadFromFile(const std::filesystem::path& CaminhoArquivo, bool AGerarNFe, const AoLerDocumento& aoLer);
    bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
    bool LoadFromString(TextoView AXMLString, bool AGerarNFe = false);

    TTalloraNFe& TalloraNFe() const { return FTalloraNFe; }
    const TConfiguracoesNFe& Configuracoes() const { return FConfiguracoes; }

private:
    // A file's bytes, by the encoding its byte-order mark, its declaration or its bytes
    // tell, split into documents and read.
    bool CarregarBytes(std::string_view bytes, bool AGerarNFe);
    // Lets a large file's bytes go once they are decoded, so that a document of many items
    // does not hold them beside its text to the end; a small file's memory serves the next.
    // True when they were let go.
    bool LiberarLeitura();
    // Whether the bytes are those of the file being loaded (not a stream's).
    bool DaLeitura(std::string_view bytes) const;
    // Splits a normalised text into documents and reads each.
    // `sobreviveAnsi`: the caller knows that every character of T survives the ANSI
    // code page, which is then not looked at again.
    bool CarregarTexto(Texto T, bool AGerarNFe, bool sobreviveAnsi = false);
    // The split itself, over the text's ANSI bytes or over the text when they agree. A
    // text the split may take (`dono`, whose characters R are) is handed on as the
    // document's own when it holds one document only.
    template <class Char>
    bool Dividir(std::basic_string_view<Char> R, bool AGerarNFe, Texto* dono);

    // Hands the document just read to the caller of the loading, when it asked for that.
    void EntregarUltimo();
    // A text that held no document: read as an event or a voiding when it is one, else
    // noted as incomplete when it opens one of those and never closes it.
    void LerSemDocumento(Texto T);
    // Notes the rest of a text after its last document when it opens another one.
    template <class Char>
    void NotarResto(std::basic_string_view<Char> resto);

    TTalloraNFe& FTalloraNFe;
    const TConfiguracoesNFe& FConfiguracoes;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
    std::vector<std::unique_ptr<EventoNFe>> FEventos;
    std::vector<std::unique_ptr<InutilizacaoNFe>> FInutilizacoes;
    Texto FIncompleto;
    Texto FNomeArquivo;  // the name of the file being loaded, for its events
    std::unique_ptr<TLeitor> FLeitorEventos;
    // The bytes of the file being loaded; its memory serves every file.
    std::vector<char> FLeitura;
    // While a file is loaded document by document: whom to hand each to, under what name.
    const AoLerDocumento* FAoLer = nullptr;
    Texto FNomeAoLer;
    std::size_t FEntregues = 0;
};

} // namespace tallora
