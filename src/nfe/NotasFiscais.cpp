#include "nfe/NotasFiscais.h"

#include "nfe/TalloraNFe.h"
#include "util/CodificacaoArquivo.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <span>
#include <type_traits>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tallora {

namespace {

TTalloraNFe& ComponenteDono(TComponent* AOwner)
{
    auto* componente = dynamic_cast<TTalloraNFe*>(AOwner);
    if (componente == nullptr)
        throw Exception("AOwner deve ser do tipo TTalloraNFe");
    return *componente;
}

// The file's name as a document set keeps it. On Windows a path holds UTF-16 and is taken
// as it is (path::string() would go through the ANSI code page); elsewhere it holds the
// file system's bytes, which are UTF-8.
Texto NomeDoArquivo(const std::filesystem::path& caminho)
{
#ifdef _WIN32
    return caminho.u16string();
#else
    return DeUtf8(caminho.string());
#endif
}

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, const char* motivo)
{
    // The name as it can be printed: a message is a line of text.
#ifdef _WIN32
    const std::u8string utf8 = caminho.u8string();
    const std::string nome(utf8.begin(), utf8.end());
#else
    const std::string& nome = caminho.native();
#endif
    throw EFOpenError("Cannot open file \"" + NomeImprimivel(nome) + "\". " + motivo);
}
[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, int erro)
{
    FalhaAoAbrir(caminho, std::strerror(erro));
}

// The whole file, opened for reading only, into `bytes` (whose memory is kept from file
// to file); returns the bytes read. The file is opened without waiting, so that what
// stands at the path when it is opened (a pipe, a device, a file swapped for one after
// the folder was listed) can never block the run, and only a regular file is read.
#ifdef _WIN32
// Windows: the wide path (no ANSI code page on the way), in binary mode (the text mode
// would end the bytes at a Ctrl-Z and drop every CR before an LF), not inherited by
// programs this one starts.
using InfoArquivo = struct ::_stat64;
int AbrirParaLer(const std::filesystem::path& caminho)
{
    return ::_wopen(caminho.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int InfoDe(int fd, InfoArquivo& info) { return ::_fstat64(fd, &info); }
long long LerParte(int fd, char* destino, std::size_t quantos)
{
    constexpr std::size_t kMaximo = 1u << 30;  // _read counts in an unsigned int
    return ::_read(fd, destino, unsigned(quantos < kMaximo ? quantos : kMaximo));
}
void Fechar(int fd) { ::_close(fd); }
#ifndef S_ISREG
#define S_ISREG(m) (((m) & _S_IFMT) == _S_IFREG)
#define S_ISDIR(m) (((m) & _S_IFMT) == _S_IFDIR)
#endif
#else
using InfoArquivo = struct ::stat;
int AbrirParaLer(const std::filesystem::path& caminho)
{
    return ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}
int InfoDe(int fd, InfoArquivo& info) { return ::fstat(fd, &info); }
long long LerParte(int fd, char* destino, std::size_t quantos) { return ::read(fd, destino, quantos); }
void Fechar(int fd) { ::close(fd); }
#endif

std::string_view LerArquivo(const std::filesystem::path& caminho, std::vector<char>& bytes)
{
    int fd = AbrirParaLer(caminho);
    if (fd < 0)
        FalhaAoAbrir(caminho, errno);
    InfoArquivo info {};
    if (InfoDe(fd, info) != 0) {
        const int erro = errno;
        Fechar(fd);
        FalhaAoAbrir(caminho, erro);
    }
    if (!S_ISREG(info.st_mode)) {
        Fechar(fd);
        if (S_ISDIR(info.st_mode))
            FalhaAoAbrir(caminho, EISDIR);
        FalhaAoAbrir(caminho, "Not a regular file");
    }
    // As many bytes as the file's length; fewer when fewer can be read.
    const std::size_t tamanho = info.st_size > 0 ? std::size_t(info.st_size) : 0;
    if (bytes.size() < tamanho)
        bytes.resize(tamanho);
    std::size_t lidos = 0;
    while (lidos < tamanho) {
        const long long n = LerParte(fd, bytes.data() + lidos, tamanho - lidos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int erro = errno;
            Fechar(fd);
            FalhaAoAbrir(caminho, erro);
        }
        if (n == 0)
            break;
        lidos += std::size_t(n);
    }
    Fechar(fd);
    return std::string_view(bytes.data(), lidos);
}

// The bytes of a UTF-8 file, decoded, without the XML declaration (the
// first "<?" through the next "?>"). The declaration is found in the bytes: no UTF-8
// sequence holds an ASCII byte, so its bytes are those of its characters and the pieces
// around it decode to the pieces of the whole's decoding.
// `sobreviveAnsi` is set when the decoding shows that every character survives the ANSI
// code page; left unset, nobody knows.
Texto DecodificarSemDeclaracao(std::string_view bytes, bool& sobreviveAnsi)
{
    const std::size_t inicio = bytes.find("<?");
    const std::size_t fim = inicio == std::string_view::npos ? inicio : bytes.find("?>", inicio + 2);
    Texto texto;
    if (fim == std::string_view::npos) {
        sobreviveAnsi = AnexarDeUtf8(texto, bytes);
    } else {
        const bool antes = AnexarDeUtf8(texto, bytes.substr(0, inicio));
        sobreviveAnsi = AnexarDeUtf8(texto, bytes.substr(fim + 2)) && antes;
    }
    return texto;
}

// Whether the text holds a comment, CDATA section, processing instruction or document
// type declaration: what the markup's isolation changes.
bool TemSecoes(TextoView texto)
{
    std::vector<SecaoSemMarcas> secoes;
    AcharSecoes(texto, secoes);
    return !secoes.empty();
}

} // namespace

NotaFiscal::NotaFiscal(TNotasFiscais& colecao)
    : FNFe(std::make_unique<TNFe>()), FNFeR(std::make_unique<TNFeR>(*FNFe)), FConfiguracoes(colecao.Configuracoes())
{
    TNFe& nfe = *FNFe;
    nfe.Ide.modelo = StrToInt(ParaCodigo(FConfiguracoes.Geral.ModeloDF()));
    nfe.infNFe.Versao(VersaoDFParaNumero(FConfiguracoes.Geral.VersaoDF));
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.indPag = ipVista;
    nfe.Ide.verProc = u"TalloraNFe";
    nfe.Ide.tpAmb = FConfiguracoes.WebServices.Ambiente;
    nfe.Ide.tpEmis = FConfiguracoes.Geral.FormaEmissao;
    // tpImp would come from an attached print component; none is attached.
    nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
}

void NotaFiscal::XMLOriginal(TextoView AXML)
{
    // The declaration is given when the text is first asked for (the tally never asks).
    // It holds no tag, and the conversion of a text without a UTF-8 declaration only
    // changes characters outside ASCII, so the text has a signature exactly when the
    // original will.
    FAssinadoEhOriginal = PossuiAssinatura(AXML);
    GuardarOriginal(AXML);
}

void NotaFiscal::GuardarOriginal(TextoView AXML)
{
    FXMLOriginal.Guardar(AXML, GarantirDeclaracaoUTF8);
    FXMLAssinado.clear();
}

bool NotaFiscal::LerXML(TextoView AXML) { return LerXML(Texto(AXML), nullptr, SobreviveAnsi(AXML)); }

bool NotaFiscal::LerXML(Texto AXML, const std::string_view* bytesAnsi, bool sobreviveAnsi,
                        const std::vector<SecaoSemMarcas>* secoes)
{
    const bool utf8 = DeclaracaoIndicaUTF8(AXML);
    // The reader reads the text as it stands: it is not decoded again.
    const bool comoEsta = !utf8 && sobreviveAnsi;
    // The sections of the reader's text, when they are known already: those of this text
    // when the reader reads it as it stands.
    const std::vector<SecaoSemMarcas>* secoesLidas = comoEsta ? secoes : nullptr;
    // Whether the reader's text holds no section to set apart, when that is known already.
    const bool semSecoesLidas = secoesLidas != nullptr && secoesLidas->empty();
    // A large text read as it stands is worth a look of its own for sections.
    const bool grande = comoEsta && AXML.size() >= kTextoGrande;
    // A text read as it stands with no section to set apart is the reader's text,
    // character for character, which the document keeps with its reader: the original
    // shares it instead of being a copy.
    const bool compartilhar = semSecoesLidas || (grande && secoesLidas == nullptr && !TemSecoes(AXML));
    // A text read as it stands whose markup's isolation leaves its beginning as it is
    // (InicioMantido: all but the end, where an NFC-e's QR code stands in a CDATA section)
    // begins as the reader's text: the original shares that beginning and keeps a copy of
    // the rest alone.
    const std::size_t mantido = !compartilhar && secoesLidas != nullptr ? InicioMantido(*secoesLidas, AXML.size()) : 0;
    // (Whether the document is signed is told below, from the reader's text.)
    if (!compartilhar)
        GuardarOriginal(TextoView(AXML).substr(mantido));
    // The reader gets the text's ANSI bytes decoded again (as UTF-8 when the text
    // declares it), with only the document's own markup left as markup; its values'
    // entity references are replaced as each value is read. When the text survives the
    // ANSI code page, decoding its bytes by that code page gives the text itself.
    // A text decoded by the ANSI code page survives it, and so does what the markup's
    // isolation writes: the reader need not look again.
    Texto decodificado;
    if (utf8)
        decodificado = DecodificarUTF8(bytesAnsi != nullptr ? std::string(*bytesAnsi) : CodificarAnsiBytes(AXML));
    else if (sobreviveAnsi)
        decodificado = std::move(AXML);
    else
        decodificado = IdaEVoltaAnsi(std::move(AXML));
    if (!compartilhar)
        IsolarMarcacao(decodificado, secoesLidas);
    // A signature is a tag, and only the document's own markup has tags: one written in
    // a comment or a CDATA section does not make the document signed.
    FAssinadoEhOriginal = PossuiAssinatura(decodificado);
    TLeitor& leitor = FNFeR->Leitor();
    leitor.Arquivo(std::move(decodificado), !utf8);
    if (mantido > 0) {
        // The reader's text, just given, is all of its window: it is shared (a copy of its
        // beginning should it not be).
        std::shared_ptr<const Texto> lido = leitor.GuardarArquivo().Compartilhado();
        if (!lido)
            lido = std::make_shared<const Texto>(TextoView(leitor.Arquivo()).substr(0, mantido));
        FXMLOriginal.CompartilharInicio(std::move(lido), mantido);
    }
    if (!compartilhar) {
        FNFeR->LerXml();
        return true;
    }
    // Shared before the reading, which may put other texts in the reader: a shared text
    // is not changed, a new one goes elsewhere.
    const TLeitor::TArquivoGuardado lido = leitor.GuardarArquivo();
    FXMLOriginal.Compartilhar(lido.Compartilhado(), GarantirDeclaracaoUTF8);
    FXMLAssinado.clear();
    if (!grande) {
        FNFeR->LerXml();
        return true;
    }
    // A large text's structure is only memory once the text is read, however the reading
    // ends: it is let go.
    struct SoltarEstrutura {
        TLeitor& leitor;
        const TLeitor::TArquivoGuardado& lido;
        ~SoltarEstrutura()
        {
            leitor.SoltarEstrutura(lido);
#ifdef __GLIBC__
            // The structure lay among the model's groups, where the heap keeps freed
            // pages: they go back to the system.
            malloc_trim(0);
#endif
        }
    } soltar{leitor, lido};
    FNFeR->LerXml();
    return true;
}

TNotasFiscais::TNotasFiscais(TComponent* AOwner)
    : FTalloraNFe(ComponenteDono(AOwner)), FConfiguracoes(FTalloraNFe.Configuracoes())
{
}

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Items(std::size_t Index)
{
    if (Index >= FItens.size())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return *FItens[Index];
}

namespace {

// The closing tags, in the character type of the text being split.
template <class Char>
struct Fechamentos;
template <>
struct Fechamentos<char> {
    static constexpr std::string_view NFe = "</NFe>", nfeProc = "</nfeProc>", procNFe = "</procNFe>";
};
template <>
struct Fechamentos<char16_t> {
    static constexpr std::u16string_view NFe = u"</NFe>", nfeProc = u"</nfeProc>", procNFe = u"</procNFe>";
};

// Position (from 0) of the first of each closing tag (NFe, nfeProc, procNFe) at or after
// `desde`, remembered between calls: the text only loses characters at its front, so an
// earlier answer stays right until the front passes it. In a text of characters the first
// two, when out of date, are looked for together, in one pass.
template <class Char>
class FechamentosMemorizados {
public:
    enum Tag : std::size_t { NFe, nfeProc, procNFe };
    static constexpr std::size_t npos = std::size_t(-1);

    explicit FechamentosMemorizados(std::basic_string_view<Char> texto) : texto_(texto)
    {
        AcharSecoes(texto_, secoes_);
    }

    // The sections of the piece [inicio, fim) of the text, counted from its start, as
    // AcharSecoes finds them in the piece alone; null when that is not known. The search
    // goes from left to right, and a section needs its closing within the text: the
    // piece's are the text's within it, unless one of the text's runs across an end of
    // the piece (the piece's search would then see part of it, and maybe others in it).
    // The sections come in text order and do not overlap: those that reach into the piece
    // are found from the first that ends after its start, so a file of many documents
    // costs each piece its own sections only.
    const std::vector<SecaoSemMarcas>* SecoesDaPeca(std::size_t inicio, std::size_t fim)
    {
        daPeca_.clear();
        auto s = std::partition_point(secoes_.begin(), secoes_.end(),
                                      [&](const SecaoSemMarcas& secao) { return secao.fim <= inicio; });
        for (; s != secoes_.end() && s->inicio < fim; ++s) {
            if (s->inicio < inicio || s->fim > fim)
                return nullptr;
            daPeca_.push_back(SecaoSemMarcas{s->tipo, s->inicio - inicio, s->fim - inicio});
        }
        return &daPeca_;
    }

    // The first that is markup: one inside a comment, a CDATA section or the like is
    // passed over.
    std::size_t Primeira(Tag tag, std::size_t desde)
    {
        for (;;) {
            const std::size_t p = PrimeiraEscrita(tag, desde);
            const auto secao = std::upper_bound(secoes_.begin(), secoes_.end(), p,
                                                [](std::size_t q, const SecaoSemMarcas& s) { return q < s.inicio; });
            if (p == npos || secao == secoes_.begin() || std::prev(secao)->fim <= p)
                return p;
            desde = std::prev(secao)->fim;
        }
    }

private:
    std::size_t PrimeiraEscrita(Tag tag, std::size_t desde)
    {
        if (!Vencida(tag, desde))
            return posicao_[tag];
        if constexpr (std::is_same_v<Char, char>) {
            posicao_[tag] = texto_.find(Tags()[tag], desde);
        } else if (tag == procNFe) {
            const std::size_t p = Pos(Tags()[tag], texto_, desde + 1);
            posicao_[tag] = p == 0 ? npos : p - 1;
        } else {
            // "</NFe>" and "</nfeProc>" begin alike but for case.
            std::array<bool, 2> falta{Vencida(NFe, desde), Vencida(nfeProc, desde)};
            for (std::size_t k = 0; k < 2; ++k) {
                if (falta[k]) {
                    posicao_[k] = npos;
                    valida_[k] = true;
                }
            }
            for (std::size_t de = desde; falta[0] || falta[1];) {
                std::size_t qual = 0;
                const std::size_t p = PosDeUmDe(Tags().first(2), texto_, de + 1, qual);
                if (p == 0)
                    break;
                if (falta[qual]) {
                    posicao_[qual] = p - 1;
                    falta[qual] = false;
                }
                de = p;
            }
        }
        valida_[tag] = true;
        return posicao_[tag];
    }

    static std::span<const std::basic_string_view<Char>, 3> Tags()
    {
        using F = Fechamentos<Char>;
        static constexpr std::array<std::basic_string_view<Char>, 3> tags = {F::NFe, F::nfeProc, F::procNFe};
        return tags;
    }
    bool Vencida(Tag tag, std::size_t desde) const
    {
        return !valida_[tag] || (posicao_[tag] != npos && posicao_[tag] < desde);
    }

    std::basic_string_view<Char> texto_;
    std::array<std::size_t, 3> posicao_{npos, npos, npos};
    std::array<bool, 3> valida_{};
    std::vector<SecaoSemMarcas> secoes_;
    std::vector<SecaoSemMarcas> daPeca_;
};

} // namespace

template <class Char>
bool TNotasFiscais::Dividir(std::basic_string_view<Char> R, bool AGerarNFe, Texto* dono)
{
    // True when no document follows in the rest of the text.
    using F = Fechamentos<Char>;
    using Busca = FechamentosMemorizados<Char>;
    constexpr std::size_t npos = Busca::npos;
    Busca busca(R);
    auto LerSemCopia = [&](std::size_t inicio, std::size_t fim) {
        const std::size_t p = busca.Primeira(Busca::NFe, inicio);
        return !AGerarNFe && (p == npos || p + F::NFe.size() > fim);
    };

    // R is the remaining text from `inicio` to `fim`: each cut moves `inicio` past the
    // piece and trims both ends.
    std::size_t inicio = 0;
    std::size_t fim = R.size();
    const std::size_t antes = Count(), entreguesAntes = FEntregues;
    for (;;) {
        std::size_t p = busca.Primeira(Busca::NFe, inicio);
        if (p == npos || p + F::NFe.size() > fim)
            break;
        std::size_t e = busca.Primeira(Busca::nfeProc, inicio);
        if (e == npos || e + F::nfeProc.size() > fim)
            e = busca.Primeira(Busca::procNFe, inicio);
        if (e != npos && e + F::procNFe.size() > fim)
            e = npos;

        // The piece runs through the closing tag and the one character after it.
        std::size_t fimDoTag = e != npos ? e + F::nfeProc.size() : p + F::NFe.size();
        std::size_t fimDaPeca = std::min(fimDoTag + 1, fim);
        std::basic_string_view<Char> peca = R.substr(inicio, fimDaPeca - inicio);
        std::basic_string_view<Char> resto = Aparar(R.substr(fimDoTag, fim - fimDoTag));
        inicio = resto.empty() ? fim : std::size_t(resto.data() - R.data());
        fim = inicio + resto.size();
        // The last whole document: what follows it is looked at before its bytes may go.
        if (const std::size_t q = busca.Primeira(Busca::NFe, inicio); q == npos || q + F::NFe.size() > fim)
            NotarResto(resto);

        const std::size_t inicioDaPeca = std::size_t(peca.data() - R.data());
        auto secoes = [&] { return busca.SecoesDaPeca(inicioDaPeca, inicioDaPeca + peca.size()); };
        NotaFiscal& nota = Add();
        if constexpr (std::is_same_v<Char, char>) {
            Texto texto = DecodificarAnsiBytes(peca);
            if (LerSemCopia(inicio, fim) && DaLeitura(R) && LiberarLeitura()) {
                // The last document of a large file: its text now holds all that is left
                // of the file's bytes, which are let go before it is read.
                nota.LerXML(std::move(texto), nullptr, true, secoes());
                EntregarUltimo();
                break;
            }
            nota.LerXML(std::move(texto), &peca, true, secoes());
        } else if (dono != nullptr && peca.data() == dono->data() && LerSemCopia(inicio, fim)) {
            // The only piece, from the text's start: the text itself becomes the document's.
            Texto texto = std::move(*dono);
            texto.resize(peca.size());
            nota.LerXML(std::move(texto), nullptr, true, secoes());
            EntregarUltimo();
            break;
        } else {
            nota.LerXML(Texto(peca), nullptr, true, secoes());
        }
        EntregarUltimo();
        if (AGerarNFe)
            throw Exception("A gera\xC3\xA7\xC3\xA3o do XML dos documentos n\xC3\xA3o est\xC3\xA1 dispon\xC3\xADvel.");
    }
    if (Count() == antes && FEntregues == entreguesAntes) {
        if constexpr (std::is_same_v<Char, char>)
            LerSemDocumento(DecodificarAnsiBytes(R));
        else
            LerSemDocumento(Texto(R));
    }
    return Count() > 0 || FEntregues > 0;
}

namespace {

// Whether the text opens the group `abertura` ("<infNFe") and does not close it after.
template <class Char>
bool AbertoSemFechar(std::basic_string_view<Char> texto, std::u16string_view abertura, std::u16string_view fechamento)
{
    const std::basic_string<Char> a(abertura.begin(), abertura.end()), f(fechamento.begin(), fechamento.end());
    const std::size_t p = texto.find(a);
    return p != texto.npos && texto.find(f, p) == texto.npos;
}

} // namespace

template <class Char>
void TNotasFiscais::NotarResto(std::basic_string_view<Char> resto)
{
    if (FIncompleto.empty() && AbertoSemFechar(resto, u"<infNFe", u"</NFe>"))
        FIncompleto = u"documento incompleto: o texto termina antes de </NFe>";
}

void TNotasFiscais::LerSemDocumento(Texto T)
{
    const TextoView texto = T;
    // A group opened and never closed: the text was cut off.
    static constexpr struct {
        std::u16string_view abertura, fechamento, motivo;
    } kCortes[] = {
        {u"<infNFe", u"</NFe>", u"documento incompleto: o texto termina antes de </NFe>"},
        {u"<procEventoNFe", u"</procEventoNFe>", u"evento incompleto: o texto termina antes de </procEventoNFe>"},
        {u"<infEvento", u"</evento>", u"evento incompleto: o texto termina antes de </evento>"},
        {u"<retEvento", u"</retEvento>", u"evento incompleto: o texto termina antes de </retEvento>"},
        {u"<ProcInutNFe", u"</ProcInutNFe>",
         u"inutiliza\u00e7\u00e3o incompleta: o texto termina antes de </ProcInutNFe>"},
        {u"<infInut", u"</inutNFe>", u"inutiliza\u00e7\u00e3o incompleta: o texto termina antes de </inutNFe>"},
        {u"<retInutNFe", u"</retInutNFe>",
         u"inutiliza\u00e7\u00e3o incompleta: o texto termina antes de </retInutNFe>"},
    };
    for (const auto& corte : kCortes) {
        if (AbertoSemFechar(texto, corte.abertura, corte.fechamento)) {
            if (FIncompleto.empty())
                FIncompleto = corte.motivo;
            return;
        }
    }
    const bool evento = Contem(texto, u"</evento>");
    if (!evento && !Contem(texto, u"</inutNFe>"))
        return;
    DecodificarEntidades(T);
    if (!FLeitorEventos)
        FLeitorEventos = std::make_unique<TLeitor>();
    FLeitorEventos->Arquivo(std::move(T));
    if (evento) {
        auto lido = std::make_unique<EventoNFe>();
        lido->NomeArq = FAoLer != nullptr ? FNomeAoLer : FNomeArquivo;
        LerEvento(*FLeitorEventos, lido->Evento);
        FEventos.push_back(std::move(lido));
    } else {
        auto lido = std::make_unique<InutilizacaoNFe>();
        lido->NomeArq = FAoLer != nullptr ? FNomeAoLer : FNomeArquivo;
        LerInutilizacao(*FLeitorEventos, lido->Inutilizacao);
        FInutilizacoes.push_back(std::move(lido));
    }
}

void TNotasFiscais::EntregarUltimo()
{
    if (FAoLer == nullptr)
        return;
    NotaFiscal& nota = *FItens.back();
    nota.NomeArq(FNomeAoLer);
    (*FAoLer)(nota);
    FItens.pop_back();
    ++FEntregues;
}

bool TNotasFiscais::LiberarLeitura()
{
    constexpr std::size_t kGuardados = std::size_t(1) << 20;
    if (FLeitura.capacity() <= kGuardados)
        return false;
    std::vector<char>().swap(FLeitura);
    return true;
}

bool TNotasFiscais::DaLeitura(std::string_view bytes) const
{
    const std::less<const char*> antes;
    return !FLeitura.empty() && !antes(bytes.data(), FLeitura.data()) &&
           !antes(FLeitura.data() + FLeitura.size(), bytes.data() + bytes.size());
}

bool TNotasFiscais::CarregarTexto(Texto T, bool AGerarNFe, bool sobreviveAnsi)
{
    // The split works on the text's ANSI bytes. When every character survives the code
    // page, those bytes are the text's characters one for one, and the text is split
    // as it is.
    if (sobreviveAnsi || SobreviveAnsi(T))
        return Dividir<char16_t>(T, AGerarNFe, &T);
    const std::string R = CodificarAnsiBytes(T);
    return Dividir<char>(R, AGerarNFe, nullptr);
}

bool TNotasFiscais::LoadFromString(TextoView AXMLString, bool AGerarNFe)
{
    FNomeArquivo.clear();
    return CarregarTexto(NormalizarTextoCarregado(AXMLString), AGerarNFe);
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe)
{
    AStream.clear();
    AStream.seekg(0);
    FNomeArquivo.clear();
    const std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
    return CarregarBytes(bytes, AGerarNFe);
}

bool TNotasFiscais::CarregarBytes(std::string_view bytes, bool AGerarNFe)
{
    // A file read by the ANSI code page splits on its own bytes, since every byte comes
    // back from that code page as itself. A UTF-8 file is decoded (the text is never
    // empty, so never read again by the ANSI code page) and a UTF-16 one too; either loses
    // its XML declaration, which no longer tells how its text is written.
    const CodificacaoArquivo arquivo = DetectarCodificacao(bytes);
    const std::string_view texto = bytes.substr(arquivo.marca);
    switch (arquivo.codificacao) {
    case Codificacao::Ansi:
        break;
    case Codificacao::Utf8: {
        bool sobreviveAnsi = false;
        Texto decodificado = DecodificarSemDeclaracao(texto, sobreviveAnsi);
        LiberarLeitura();
        return CarregarTexto(std::move(decodificado), AGerarNFe, sobreviveAnsi);
    }
    case Codificacao::Utf16LE:
    case Codificacao::Utf16BE: {
        Texto decodificado =
            RetirarDeclaracao(DecodificarUtf16(texto, arquivo.codificacao == Codificacao::Utf16BE));
        LiberarLeitura();
        return CarregarTexto(std::move(decodificado), AGerarNFe);
    }
    }
    return Dividir<char>(texto, AGerarNFe, nullptr);
}

bool TNotasFiscais::LoadFromFile(const std::filesystem::path& CaminhoArquivo, bool AGerarNFe)
{
    const std::string_view bytes = LerArquivo(CaminhoArquivo, FLeitura);
    FNomeArquivo = NomeDoArquivo(CaminhoArquivo);
    const std::size_t primeiroNovo = Count();
    const bool resultado = CarregarBytes(bytes, AGerarNFe);
    if (resultado) {
        const Texto nome = NomeDoArquivo(CaminhoArquivo);
        for (std::size_t i = primeiroNovo; i < Count(); ++i)
            FItens[i]->NomeArq(nome);
    }
    return resultado;
}

bool TNotasFiscais::LoadFromFile(const std::filesystem::path& CaminhoArquivo, bool AGerarNFe,
                                 const AoLerDocumento& aoLer)
{
    const std::string_view bytes = LerArquivo(CaminhoArquivo, FLeitura);
    struct Entrega {
        TNotasFiscais& set;
        ~Entrega()
        {
            set.FAoLer = nullptr;
            set.FEntregues = 0;
        }
    } entrega{*this};
    FAoLer = &aoLer;
    FNomeAoLer = NomeDoArquivo(CaminhoArquivo);
    FEntregues = 0;
    return CarregarBytes(bytes, AGerarNFe);
}

} // namespace tallora
