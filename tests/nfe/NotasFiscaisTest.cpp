/*
 * Loads XML texts into a document set through strings, files and streams, and checks how they are
 * split, decoded, named, kept and, on failure, left behind. Small builders make the documents, and
 * a temporary folder gives each file a real path on disk. A load appends to the set, so a test
 * either takes a new component for each case, clears the set, or counts on the documents before.
 * Totals tell the documents apart, since their order shows which pieces were read. The last tests
 * turn to the defaults of new documents, to owners, and to event and voiding files.
 */
#include "nfe/TalloraNFe.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tallora;
namespace fs = std::filesystem;

namespace {

// Gives a bare document: no XML declaration, no signature and one total. The fixed digits around
// numero number 25 and 10, so a nine-digit numero makes the 44-digit key after "NFe". Tests insert
// further markup by searching for "<total>", "<vNF>", "<infNFe" or "</infNFe>", so those strings
// have to stay findable here.
std::string Nfe(const std::string& numero, const std::string& vNF)
{
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe3519051234567800019955001" +
           numero + "1000012345\"><total><ICMSTot><vNF>" + vNF + "</vNF></ICMSTot></total></infNFe></NFe>";
}

// Wraps a document as a processed one. The text then holds both closing tags, "</NFe>" inside and
// "</nfeProc>" outside, which is what the splitting cases play against each other.
std::string Proc(const std::string& nfe)
{
    return "<nfeProc versao=\"4.00\">" + nfe + "<protNFe versao=\"4.00\"><infProt/></protNFe></nfeProc>";
}

// Owns one folder for the length of a test: made on construction, removed with all it holds on
// destruction. Declare it before anything that needs its files on disk.
class PastaTemporaria {
public:
    PastaTemporaria()
    {
        // The process number keeps apart test programs running at the same time, and the counter
        // keeps apart folders made within one process.
        caminho_ = fs::temp_directory_path() / ("tallora-nfe-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(contador_++));
        fs::create_directories(caminho_);
    }
    ~PastaTemporaria() { fs::remove_all(caminho_); }
    fs::path Escrever(const fs::path& nome, const std::string& bytes) const
    {
        fs::path p = caminho_ / nome;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when its path is returned. Binary mode keeps line ends and non-text
        // bytes as given. A name used twice replaces the earlier file.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    static inline int contador_ = 0;
    fs::path caminho_;
};

// Lists each document's total in set order. Contagem counts ten-thousandths, so "1.00" is 10000
// and "4.50" is 45000.
std::vector<std::int64_t> Totais(TNotasFiscais& set)
{
    std::vector<std::int64_t> r;
    for (std::size_t i = 0; i < set.Count(); ++i)
        r.push_back(set.Items(i).NFe().Total.ICMSTot.vNF.Contagem());
    return r;
}

} // namespace

// Each row gives a text and the totals its pieces must yield. A closing "</nfeProc>" further on
// outranks an earlier "</NFe>": a bare document followed by a wrapped one is one piece, and only
// the first total, 10000, comes out of it.
TEST(LoadFromString, SplitsAtTheClosingTags)
{
    const std::string a = Nfe("000000001", "1.00"), b = Nfe("000000002", "2.00");
    // An empty totais means that nothing in the text is a document: the load must return false,
    // and fimDoUltimo is not looked at.
    struct Caso {
        const char* descricao;
        std::string texto;
        std::vector<std::int64_t> totais;
        std::string fimDoUltimo; // how the last document's text ends
    } casos[] = {
        {"one wrapped document", "<?xml version=\"1.0\"?>" + Proc(a) + "\r\n", {10000}, "</nfeProc>\r"},
        {"two bare documents (the rest is trimmed)", a + "\n" + b + "\n", {10000, 20000}, "</NFe>"},
        {"bare then wrapped: one piece", a + Proc(b), {10000}, "</nfeProc>"},
        {"closing tag at the very end", a, {10000}, "</NFe>"},
        {"text after the last tag is dropped", a + " <evento>x</evento>", {10000}, "</NFe> "},
        {"lower-case closing tag", "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"></infNFe></nfe>", {}, ""},
        {"empty", "", {}, ""},
        {"an event", "<procEventoNFe><evento/></procEventoNFe>", {}, ""},
    };
    for (const auto& c : casos) {
        TTalloraNFe componente;
        TNotasFiscais& set = componente.NotasFiscais();
        // The result has to say whether the text gave any document, so it is compared with the row
        // having totals at all.
        EXPECT_EQ(set.LoadFromString(DecodificarAnsiBytes(c.texto)), !c.totais.empty()) << c.descricao;
        EXPECT_EQ(Totais(set), c.totais) << c.descricao;
        if (!c.totais.empty()) {
            const Texto& original = set.Items(set.Count() - 1).XMLOriginal();
            const Texto fim = DecodificarAnsiBytes(c.fimDoUltimo);
            // Guards the subtraction below: with an original shorter than the expected end, the
            // unsigned difference would wrap and substr would throw instead of reporting a plain
            // failure.
            ASSERT_GE(original.size(), fim.size());
            EXPECT_EQ(original.substr(original.size() - fim.size()), fim) << c.descricao;
            // The UTF-8 declaration is 38 characters long. It must stand first even where the
            // input had none, or had one without an encoding, as in the first row.
            EXPECT_EQ(original.substr(0, 38), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        }
    }
}

// The second load must name only what it added: items 0 and 1 keep the first path, item 2 gets the
// second.
TEST(LoadFromFile, NamesTheNewDocumentsAndKeepsEarlierOnes)
{
    PastaTemporaria pasta;
    fs::path primeiro = pasta.Escrever("a.xml", Nfe("000000001", "1.00") + Nfe("000000002", "2.00"));
    fs::path segundo = pasta.Escrever("b.xml", Proc(Nfe("000000003", "3.00")));
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    ASSERT_TRUE(set.LoadFromFile(primeiro));
    ASSERT_TRUE(set.LoadFromFile(segundo));
    EXPECT_EQ(Totais(set), (std::vector<std::int64_t>{10000, 20000, 30000}));
    EXPECT_EQ(set.Items(0).NomeArq(), DeUtf8(primeiro.string()));
    EXPECT_EQ(set.Items(1).NomeArq(), DeUtf8(primeiro.string()));
    EXPECT_EQ(set.Items(2).NomeArq(), DeUtf8(segundo.string()));
    // The document holds no Signature element, so there is no signed text to give.
    EXPECT_TRUE(set.Items(2).XMLAssinado().empty());
    set.Clear();
    EXPECT_EQ(set.Count(), 0u);
}

TEST(LoadFromFile, AReaderFailureKeepsWhatWasReadAndNamesNothing)
{
    PastaTemporaria pasta;
    // Well formed, with a version and a total but no Id attribute, which is what makes the reader
    // throw.
    std::string semId = "<NFe><infNFe versao=\"4.00\"><total><ICMSTot><vNF>9</vNF></ICMSTot></total></infNFe></NFe>";
    fs::path arquivo = pasta.Escrever("c.xml", Nfe("000000001", "1.00") + semId + Nfe("000000003", "3.00"));
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    try {
        set.LoadFromFile(arquivo);
        // FAIL leaves the test function here, so the checks after the try block run only when the
        // load threw.
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "N\xC3\xA3o encontrei o atributo: Id");
    }
    // The first document and the one that failed are in the set; the third was not reached.
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.Items(0).NFe().Total.ICMSTot.vNF.Contagem(), 10000);
    // Without a callback the file name is given only once the whole file has been read, so even
    // the document that was read well has none after a failure.
    EXPECT_TRUE(set.Items(0).NomeArq().empty());
}

// With a callback the set works as a passage: a document is read, named, handed out and dropped
// before the next one is added.
TEST(LoadFromFile, HandsEachDocumentOutAsItIsReadAndLetsItGo)
{
    PastaTemporaria pasta;
    std::string semId = "<NFe><infNFe versao=\"4.00\"><total><ICMSTot><vNF>9</vNF></ICMSTot></total></infNFe></NFe>";
    // Three documents but two pieces: the wrapped second one closes the piece begun by the first,
    // so its 2.00 is not among the totals expected below.
    const fs::path bom = pasta.Escrever("a.xml", Nfe("000000001", "1.00") + Proc(Nfe("000000002", "2.00")) + "\n" +
                                                     Nfe("000000003", "3.00"));
    const fs::path ruim = pasta.Escrever("b.xml", Nfe("000000004", "4.00") + semId + Nfe("000000006", "6.00"));
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    std::vector<std::int64_t> totais;
    std::size_t noSet = 0;
    auto aoLer = [&](NotaFiscal& nota) {
        // Unlike a load without a callback, the name is already there when the document is handed
        // out.
        EXPECT_EQ(nota.NomeArq(), DeUtf8(bom.string()));
        totais.push_back(nota.NFe().Total.ICMSTot.vNF.Contagem());
        // Keeps the largest count seen during the calls. A set that held on to documents would
        // reach 2 at the second call.
        noSet = std::max(noSet, set.Count());
    };
    EXPECT_TRUE(set.LoadFromFile(bom, false, aoLer));
    EXPECT_EQ(totais, (std::vector<std::int64_t>{10000, 30000}));
    EXPECT_EQ(noSet, 1u);
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_FALSE(set.LoadFromFile(pasta.Escrever("vazio.xml", ""), false, aoLer));

    // A reading failure: what was handed out stays handed out, the failing one stays.
    totais.clear();
    // This file needs a callback of its own, since aoLer compares names with the other path. The
    // call for 4.00 runs, the document without Id throws, and 6.00 is not reached.
    EXPECT_THROW(set.LoadFromFile(ruim, false, [&](NotaFiscal& nota) {
        totais.push_back(nota.NFe().Total.ICMSTot.vNF.Contagem());
    }),
                 Exception);
    EXPECT_EQ(totais, (std::vector<std::int64_t>{40000}));
    // The document handed out before the failure is gone, so the one left is the document that
    // failed, and it has no name.
    ASSERT_EQ(set.Count(), 1u);
    EXPECT_TRUE(set.Items(0).NomeArq().empty());
}

TEST(LoadFromFile, AFileThatCannotBeOpenedNamesThePath)
{
    PastaTemporaria pasta;
    // The folder's path is private, so a throwaway file is written just to get its parent, where
    // the absent name is then put.
    fs::path ausente = pasta.Escrever("x.xml", "") .parent_path() / "ausente.xml";
    TTalloraNFe componente;
    try {
        componente.NotasFiscais().LoadFromFile(ausente);
        FAIL() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + ausente.string() + "\". No such file or directory");
    }
    // An empty file that exists is no error: it gives no document, so the load returns false where
    // a missing file throws.
    fs::path vazio = pasta.Escrever("vazio.xml", "");
    EXPECT_FALSE(componente.NotasFiscais().LoadFromFile(vazio));
}

// A file name with characters beyond every ANSI code page reaches the file and stays
// whole in the documents' file name (on Windows the path is UTF-16 throughout).
TEST(LoadFromFile, NameBeyondTheAnsiCodePageIsKeptWhole)
{
    PastaTemporaria pasta;
    const fs::path caminho = pasta.Escrever(fs::path(u"nota-ção-Ω€.xml"), Proc(Nfe("000000001", "1.00")));
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    ASSERT_TRUE(set.LoadFromFile(caminho));
    ASSERT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.Items(0).NomeArq(), caminho.u16string());
    // The literal is a second measure: the comparison above takes both sides from the same path,
    // so a loss made while building that path would not show in it.
    EXPECT_TRUE(set.Items(0).NomeArq().ends_with(u"nota-ção-Ω€.xml"));
}

#ifdef _WIN32
// A device at the path is a named file that cannot be read.
TEST(LoadFromFile, ADeviceAtThePathIsAnUnreadableFile)
{
    TTalloraNFe componente;
    try {
        componente.NotasFiscais().LoadFromFile(fs::path(u"NUL"));
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file \"NUL\". Not a regular file");
    }
}
#else
// What stands at a listed file's path when it is opened may be no file: a pipe put in
// its place after the listing, or a device. Opening it must not wait for a writer, and it
// is a named file that cannot be read.
TEST(LoadFromFile, APipeOrADeviceAtThePathIsAnUnreadableFileAndNeverBlocks)
{
    PastaTemporaria pasta;
    // The message shows the name printable: a control character as '?', an invalid byte
    // as its value.
    const fs::path trocado = pasta.Escrever("troca\ndo\xE9.xml", Nfe("000000001", "1.00"));
    // The name is first used by a regular file and then by a pipe, as in a folder that changes
    // between its listing and the reading.
    fs::remove(trocado);
    ASSERT_EQ(::mkfifo(trocado.c_str(), 0600), 0);
    for (const fs::path& caminho : {trocado, fs::path("/dev/null")}) {
        // The load runs on its own thread so that a blocking open can be timed from here. The path
        // is copied into the lambda and the component lives inside it, so nothing is shared with
        // the waiting thread.
        auto leitura = std::async(std::launch::async, [caminho]() -> std::string {
            TTalloraNFe componente;
            try {
                componente.NotasFiscais().LoadFromFile(caminho);
                return "no failure";
            } catch (const EFOpenError& e) {
                return e.what();
            }
        });
        // Without this limit a reader stuck on the pipe would hang the whole run, because get, and
        // the future's own destructor, wait for the task to end.
        if (leitura.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let a reader blocked on the pipe go before failing.
            const int escritor = ::open(trocado.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails with a negative descriptor when nobody is
            // reading the pipe, so only a real descriptor is closed.
            if (escritor >= 0)
                ::close(escritor);
            ADD_FAILURE() << caminho << " blocked the reading";
        }
        // In the pipe's name the line feed becomes "?" and the byte E9 becomes the four characters
        // \xE9. The device's name is printable and stays as it is.
        const std::string nome = caminho == trocado ? (trocado.parent_path() / "troca?do\\xE9.xml").string() : caminho.string();
        EXPECT_EQ(leitura.get(), "Cannot open file \"" + nome + "\". Not a regular file");
    }
}
#endif

// A split passes over closing tags that are not the document's markup; every document
// keeps its text as it was written.
TEST(LoadFromString, SplitsOnlyAtClosingTagsThatAreMarkup)
{
    const std::string um = Nfe("000000001", "1.00"), dois = Nfe("000000002", "2.00");
    // The second document alone holds a section: its total stays hidden from the reader.
    std::string doisComentado = dois;
    // Goes right before the real vNF, so a reader that looked into comments would find 7.00 first
    // and give 70000 instead of 20000.
    doisComentado.insert(doisComentado.find("<vNF>"), "<!-- <vNF>7.00</vNF> -->");
    // The closing tags that must be passed over stand in a comment, a processing instruction, an
    // entity's value and a CDATA section. In the last row the comment has no end, so the second
    // document after it still counts.
    struct Caso {
        std::string texto;
        std::vector<std::int64_t> totais;
    } casos[] = {
        {um + doisComentado, {10000, 20000}},
        {"<!-- " + Proc(Nfe("000000009", "9.00")) + " -->" + Proc(um), {10000}},
        {"<!-- </NFe> -->" + um + dois, {10000, 20000}},
        {"<?x </NFe></nfeProc>?>" + um, {10000}},
        {"<!DOCTYPE NFe [<!ENTITY e \"</NFe>\">]>" + um, {10000}},
        {um.substr(0, um.find("</infNFe>")) + "<obs><![CDATA[</NFe></nfeProc>]]></obs></infNFe></NFe>" + dois,
         {10000, 20000}},
        // A comment never closed is no comment.
        {um + "<!-- " + dois, {10000, 20000}},
    };
    for (const auto& c : casos) {
        TTalloraNFe componente;
        TNotasFiscais& set = componente.NotasFiscais();
        ASSERT_TRUE(set.LoadFromString(DecodificarAnsiBytes(c.texto))) << c.texto;
        std::vector<std::int64_t> totais;
        for (std::size_t i = 0; i < set.Count(); ++i)
            totais.push_back(set.Items(i).NFe().Total.ICMSTot.vNF.Contagem());
        EXPECT_EQ(totais, c.totais) << c.texto;
        // Position 38 is right after the added declaration: whatever stood before the first
        // document, such as a comment or a DOCTYPE, stays at the head of its original.
        EXPECT_EQ(ParaUtf8(set.Items(0).XMLOriginal()).find(c.texto.substr(0, 20)), 38u) << c.texto;
    }
}

TEST(LoadFromFile, DeclaredUtf8IsDecodedAndKeptAsUtf8BytesInTheOriginal)
{
    PastaTemporaria pasta;
    // The bytes C3 A7 and C3 A3 are one letter each in UTF-8. The reader's text must hold them as
    // two characters, and the original as four.
    const std::string corpo = "<xNome>A\xC3\xA7\xC3\xA3o &amp; Cia</xNome>";
    std::string doc = Nfe("000000001", "1.00");
    doc.insert(doc.find("<total>"), corpo);
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();

    ASSERT_TRUE(set.LoadFromFile(pasta.Escrever("u.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc)));
    // The reader's text keeps the references; the value has them replaced.
    const Texto lido = set.Items(0).NFeR().Leitor().Arquivo();
    EXPECT_NE(lido.find(u"A\u00E7\u00E3o &amp; Cia"), Texto::npos);
    // XMLOriginal keeps the UTF-8 bytes, one character each, after its declaration.
    EXPECT_NE(set.Items(0).XMLOriginal().find(u"A\u00C3\u00A7\u00C3\u00A3o"), Texto::npos);
}

TEST(LoadFromFile, LargeFilesReadAsSmallOnesThroughOneSet)
{
    // Over a mebibyte, a file's bytes are let go once its text no longer needs them; the
    // documents after them, in the same file or the next, are read all the same.
    PastaTemporaria pasta;
    std::string grande = Nfe("000000001", "1.00");
    // 3 << 19 is 1,572,864 bytes, one and a half mebibytes, which puts every file built with this
    // document over the size in question. The two bytes before the filling show later which
    // decoding was used.
    grande.insert(grande.find("<total>"), "<xNome>A\xC3\xA7" + std::string(std::size_t(3) << 19, 'x') + "</xNome>");
    const std::string arquivos[] = {
        grande,                                                                       // UTF-8 by its bytes
        grande + Nfe("000000002", "2.00"),                                            // two documents
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Nfe("000000003", "3.00") + grande, // declared
        "\xEF\xBB\xBF" + grande,                                                      // byte-order mark
        Nfe("000000004", "4.00") + "<!-- \xE7 -->" + grande, // no UTF-8: the ANSI code page
        Nfe("000000005", "5.00"),
    };
    // One component takes all the files in turn, so each load follows whatever the one before it
    // let go.
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    for (std::size_t i = 0; i < std::size(arquivos); ++i)
        ASSERT_TRUE(set.LoadFromFile(pasta.Escrever(std::to_string(i) + ".xml", arquivos[i]))) << i;
    // By file the totals are 1; 1 and 2; 3 and 1; 1; 4 and 1; 5. That makes nine documents, with
    // the large one at 0, 1, 4, 5 and 7.
    EXPECT_EQ(Totais(set), (std::vector<std::int64_t>{10000, 10000, 20000, 30000, 10000, 10000, 40000, 10000, 50000}));
    // In the fifth file a lone E7 byte is not valid UTF-8, so the whole file is read in the ANSI
    // code page, and the large document at index 7 shows C3 A7 as two characters where the others
    // show one.
    const std::pair<std::size_t, TextoView> nomes[] = {
        {0, u"A\u00E7x"}, {1, u"A\u00E7x"}, {4, u"A\u00E7x"}, {5, u"A\u00E7x"}, {7, u"A\u00C3\u00A7x"}};
    for (const auto& [i, nome] : nomes)
        EXPECT_NE(set.Items(i).NFeR().Leitor().Arquivo().find(nome), Texto::npos) << i;
}

TEST(LoadFromFile, AnOriginalSharedWithTheReaderStaysAsItWasWhenTheReaderMovesOn)
{
    // A document read as it stands shares its original with its reader's text: all of
    // it with no section to set apart, its beginning with a section near its end (the
    // markup's isolation writes only what follows anew). What it gives is what an
    // assigned original gives, also after the reader has read another text, and after a
    // text of the same length; with a section near its start, the original is a copy.
    const std::string secoes[] = {
        "",
        "<infAdic><infCpl><![CDATA[a < b & c]]></infCpl></infAdic>",
        "<!-- antes -->",
    };
    for (const std::string& secao : secoes) {
        PastaTemporaria pasta;
        std::string doc = Nfe("000000001", "1.00");
        doc.insert(doc.find("<total>"), "<xNome>A\xC3\xA7\xC3\xA3o</xNome>");
        // A comment goes in front of infNFe, near the start, and any other section near the end,
        // so that both ways of keeping the original are met.
        doc.insert(secao.starts_with("<!--") ? doc.find("<infNFe") : doc.find("</infNFe>"), secao);
        TTalloraNFe componente;
        TNotasFiscais& set = componente.NotasFiscais();
        ASSERT_TRUE(set.LoadFromFile(pasta.Escrever("um.xml", doc)));
        NotaFiscal& nota = set.Items(0);
        EXPECT_EQ(nota.NFe().Total.ICMSTot.vNF.Contagem(), 10000) << secao;
        // The measure to compare with: a document given the same text by assignment, with no
        // reader behind it to change.
        NotaFiscal antes(set);
        antes.XMLOriginal(DeUtf8(doc));
        TLeitor& leitor = nota.NFeR().Leitor();
        // The length is counted after decoding, so this text fills exactly as many characters as
        // the document did. An original still leaning on the reader's storage would now read as a
        // run of x. The original is asked for only after both replacements.
        leitor.Arquivo(Texto(DeUtf8(doc).size(), u'x'));
        leitor.Arquivo(u"<outro/>");
        EXPECT_EQ(nota.XMLOriginal(), antes.XMLOriginal()) << secao;
        // After its UTF-8 declaration, the UTF-8 bytes one character each.
        EXPECT_NE(nota.XMLOriginal().find(u"A\u00C3\u00A7\u00C3\u00A3o"), Texto::npos) << secao;
        EXPECT_NE(ParaUtf8(nota.XMLOriginal()).find(secao), std::string::npos) << secao;
    }
}

TEST(LoadFromFile, ALargeDocumentKeepsItsOriginalWholeWhetherItsReadingEndsOrFails)
{
    // Past the size from which a text is looked at for sections before it is read, a
    // document read as it stands keeps the same original as one kept by assignment (its
    // declaration given on the first ask), signed or not, read to its end or failed; its
    // reader keeps its text, and searches it again after its structure was let go.
    PastaTemporaria pasta;
    // The filling alone has the threshold's length, so every document it is inserted into goes
    // past it. Spaces between elements leave the values as they are.
    const std::string itens(NotaFiscal::kTextoGrande, ' ');
    std::string assinado = Nfe("000000001", "1.00");
    assinado.insert(assinado.find("<total>"), "<xNome>Ab</xNome>" + itens);
    assinado.insert(assinado.find("</NFe>"), "<Signature><SignatureValue>x</SignatureValue></Signature>");
    std::string semId = "<NFe><infNFe versao=\"4.00\"><total><ICMSTot><vNF>9</vNF></ICMSTot></total>" + itens +
                        "</infNFe></NFe>";
    std::string comComentario = Nfe("000000002", "2.00");
    comComentario.insert(comComentario.find("<total>"), "<!-- <vNF>7</vNF> -->" + itens);
    // The text is held by reference on purpose: the checks below tell the rows apart by comparing
    // its address with those of the local strings, which a copy would break.
    struct Caso {
        const std::string& texto;
        bool falha;
        std::int64_t vNF;
    } casos[] = {{assinado, false, 10000}, {semId, true, 0}, {comComentario, false, 20000}};
    for (const Caso& c : casos) {
        TTalloraNFe componente;
        TNotasFiscais& set = componente.NotasFiscais();
        const fs::path arquivo = pasta.Escrever("grande.xml", c.texto);
        if (c.falha)
            EXPECT_THROW(set.LoadFromFile(arquivo), Exception);
        else
            ASSERT_TRUE(set.LoadFromFile(arquivo));
        // Holds for the failing row too, as the document that could not be read stays in the set
        // with its original.
        ASSERT_EQ(set.Count(), 1u);
        NotaFiscal& nota = set.Items(0);
        NotaFiscal antes(set);
        antes.XMLOriginal(DeUtf8(c.texto));
        EXPECT_EQ(nota.XMLOriginal(), antes.XMLOriginal());
        EXPECT_EQ(nota.Assinado(), &c.texto == &assinado);
        if (c.falha)
            continue;
        EXPECT_EQ(nota.NFe().Total.ICMSTot.vNF.Contagem(), c.vNF);
        TLeitor& leitor = nota.NFeR().Leitor();
        // The comment "<!-- <vNF>7</vNF> -->" is 21 characters long and is taken out of the
        // reader's text; the other row keeps its full length. Both texts are ASCII, so bytes and
        // characters count the same.
        EXPECT_EQ(leitor.Arquivo().size(), c.texto.size() - (&c.texto == &comComentario ? 21 : 0));
        // The lookup returns the element with its tags. For the row with the comment it must be
        // 2.00, not the 7 that was commented out.
        EXPECT_EQ(Texto(leitor.rExtrai(1, u"vNF")), c.vNF == 10000 ? u"<vNF>1.00</vNF>" : u"<vNF>2.00</vNF>");
    }
}

TEST(LoadFromFile, ReadsEachFileAsItsMarkDeclarationOrBytesTell)
{
    // Every fixture holds the same document; only how its text is written differs.
    const char* arquivos[] = {
        "utf8-declarado.xml",      "utf8-sem-declaracao.xml", "utf8-declaracao-sem-encoding.xml",
        "utf8-aspas-simples.xml",  "utf8-brancos-no-igual.xml", "utf8-bom.xml",
        "ansi-sem-declaracao.xml", "ansi-declarado.xml",      "utf16le-bom.xml",
        "utf16be-bom.xml",
    };
    for (const char* arquivo : arquivos) {
        TTalloraNFe componente;
        TNotasFiscais& set = componente.NotasFiscais();
        ASSERT_TRUE(set.LoadFromFile(fs::path(TALLORA_TEST_DATA) / "encodings" / arquivo)) << arquivo;
        ASSERT_EQ(set.Count(), 1u) << arquivo;
        const TNFe& nfe = set.Items(0).NFe();
        EXPECT_EQ(nfe.Emit.xNome, u"Caf\u00E9 A\u00E7\u00E3o Ltda") << arquivo;
        EXPECT_EQ(nfe.Emit.EnderEmit.xMun, u"S\u00E3o Paulo") << arquivo;
        // At ten-thousandths this is 12.34.
        EXPECT_EQ(nfe.Total.ICMSTot.vNF.Contagem(), 123400) << arquivo;
        // The original is UTF-8 under its one declaration, one character per byte.
        const Texto& original = set.Items(0).XMLOriginal();
        EXPECT_EQ(original.substr(0, 38), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << arquivo;
        EXPECT_NE(original.find(u"S\u00C3\u00A3o Paulo"), Texto::npos) << arquivo;
    }

    // A declaration that names another encoding is believed, valid UTF-8 or not.
    PastaTemporaria pasta;
    std::string doc = Nfe("000000001", "1.00");
    doc.insert(doc.find("<total>"), "<xNome>A\xC3\xA7</xNome>");
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    ASSERT_TRUE(set.LoadFromFile(pasta.Escrever("i.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + doc)));
    // C3 A7 would be valid UTF-8 for one letter, but under the declared ISO-8859-1 each byte is a
    // character, so two must appear.
    EXPECT_NE(set.Items(0).NFeR().Leitor().Arquivo().find(u"A\u00C3\u00A7"), Texto::npos);
}

TEST(LoadFromStream, ReadsTheWholeStreamFromItsStart)
{
    std::istringstream fluxo(Nfe("000000001", "4.50"));
    // Leaves the stream past "<NFe xmlns", so a load from the current position would miss the
    // start of the document.
    fluxo.seekg(10);
    TTalloraNFe componente;
    ASSERT_TRUE(componente.NotasFiscais().LoadFromStream(fluxo));
    EXPECT_EQ(Totais(componente.NotasFiscais()), std::vector<std::int64_t>{45000});
    // A stream has no path, so there is no name to give.
    EXPECT_TRUE(componente.NotasFiscais().Items(0).NomeArq().empty());

    // Its bytes are read as a file's are.
    std::ifstream utf16(fs::path(TALLORA_TEST_DATA) / "encodings" / "utf16le-bom.xml", std::ios::binary);
    // Loads append, so without this index 0 would still be the document from the first stream.
    componente.NotasFiscais().Clear();
    ASSERT_TRUE(componente.NotasFiscais().LoadFromStream(utf16));
    EXPECT_EQ(componente.NotasFiscais().Items(0).NFe().Emit.EnderEmit.xMun, u"S\u00E3o Paulo");
}

TEST(NotaFiscal, NewDocumentsAreSeededFromTheSettings)
{
    TTalloraNFe componente;
    // The reference is used again after another Add further down, so it relies on the set not
    // moving the documents it already holds.
    NotaFiscal& nota = componente.NotasFiscais().Add();
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.infNFe.Versao(), 3.1);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
    EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nfe.Ide.indPag, ipVista);
    EXPECT_EQ(nfe.Ide.tpImp, tiSemGeracao);
    EXPECT_EQ(nfe.Ide.verProc, u"TalloraNFe");
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, u"BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.nro, u"SEM NUMERO");
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);

    // Changes the model for documents added from now on; the next Add must pick it up and give 65.
    componente.Configuracoes().Geral.ModeloDF(moNFCe);
    EXPECT_EQ(componente.Configuracoes().Geral.ModeloDFCodigo(), 65);
    EXPECT_EQ(componente.NotasFiscais().Add().NFe().Ide.modelo, 65);

    // An original that holds a Signature is its own signed text. A signed text can then be set
    // apart from it, and assigning an unsigned original clears it again.
    nota.XMLOriginal(u"<a><Signature/></a>");
    EXPECT_EQ(nota.XMLAssinado(), nota.XMLOriginal());
    nota.XMLAssinado(u"<b/>");
    EXPECT_EQ(nota.XMLAssinado(), u"<b/>");
    nota.XMLOriginal(u"<a/>");
    EXPECT_EQ(nota.XMLAssinado(), u"");
    EXPECT_FALSE(nota.Assinado());

    // The original comes back as it was given, whatever the size of its characters.
    for (TextoView original : {TextoView(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\u00FF</a>"),
                               TextoView(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\u20AC<Signature/></a>")}) {
        nota.XMLOriginal(original);
        EXPECT_EQ(nota.XMLOriginal(), original);
        EXPECT_EQ(nota.Assinado(), !nota.XMLAssinado().empty());
    }
}

// The two owners differ in strictness: the set demands a TTalloraNFe, while the settings accept
// the more general TTalloraDFe and refuse a plain component.
TEST(Owners, OnlyTheRightComponentsMayOwnTheSetAndTheSettings)
{
    TTalloraDFe generico;
    TComponent qualquer;
    try {
        TNotasFiscais set(&generico);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TTalloraNFe");
    }
    try {
        TConfiguracoesNFe config(&qualquer);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Owner de TConfiguracoes deve ser do tipo TTalloraDFe");
    }
    EXPECT_NO_THROW(TConfiguracoesNFe config(&generico));
}

// One table covers whole, bare and cut-off texts. Events and voidings go to their own lists, a
// cut-off text gives a reason instead of an entry, and a text of another kind gives neither.
TEST(LoadFromFile, EventAndVoidingFilesAreReadIntoTheirOwnModels)
{
    const std::string chave = "35260322222222000191650010000000031100000034";
    // The Id joins "ID", the event type 110111, the 44-digit key and the sequence "01". The
    // escaped ampersand in xJust must come out as a plain one.
    const std::string evento = "<evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave +
                               "01\"><cOrgao>35</cOrgao><chNFe>" + chave +
                               "</chNFe><dhEvento>2026-03-20T15:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                               "<nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
                               "<nProt>135260000000003</nProt><xJust>Venda &amp; troca</xJust></detEvento></infEvento></evento>";
    // Its protocol number differs from the one inside the event, so a mix-up of request and answer
    // would show.
    const std::string retEvento = "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><chNFe>" + chave +
                                  "</chNFe><tpEvento>110111</tpEvento><nProt>135260000099001</nProt></infEvento></retEvento>";
    const std::string infInut = "<infInut Id=\"ID352622222222000191650010000000040000000005\"><tpAmb>1</tpAmb>"
                                "<ano>26</ano><CNPJ>22222222000191</CNPJ><mod>65</mod><serie>1</serie>"
                                "<nNFIni>4</nNFIni><nNFFin>5</nNFFin></infInut>";
    const std::string inutNFe = "<inutNFe versao=\"4.00\">" + infInut + "</inutNFe>";
    const std::string retInut = "<retInutNFe versao=\"4.00\"><infInut><cStat>102</cStat><mod>65</mod><serie>1</serie>"
                                "<nNFIni>4</nNFIni><nNFFin>5</nNFFin><nProt>135260000088001</nProt></infInut></retInutNFe>";
    const struct {
        std::string texto;
        std::size_t eventos, inutilizacoes;
        std::string incompleto;  // the start of the reason, when the text was cut off
    } casos[] = {
        {"<procEventoNFe versao=\"1.00\">" + evento + retEvento + "</procEventoNFe>", 1, 0, ""},
        {"<envEvento>" + evento + "</envEvento>", 1, 0, ""},
        {"<ProcInutNFe versao=\"4.00\">" + inutNFe + retInut + "</ProcInutNFe>", 0, 1, ""},
        {inutNFe, 0, 1, ""},
        {("<procEventoNFe versao=\"1.00\">" + evento + retEvento).substr(0, 300), 0, 0, "evento incompleto"},
        {"<procEventoNFe versao=\"1.00\">" + evento + retEvento.substr(0, 40), 0, 0, "evento incompleto"},
        {"<ProcInutNFe versao=\"4.00\">" + inutNFe + retInut.substr(0, 60), 0, 0, "inutiliza"},
        {Nfe("000000001", "1.00") + Nfe("000000002", "2.00").substr(0, 90), 0, 0, "documento incompleto"},
        {"<retConsStatServ><cStat>107</cStat></retConsStatServ>", 0, 0, ""},
    };
    PastaTemporaria pasta;
    TTalloraNFe componente;
    TNotasFiscais& set = componente.NotasFiscais();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // One component serves all rows, so the counts below hold only if nothing is left from the
        // row before.
        set.Clear();
        const fs::path arquivo = pasta.Escrever("a.xml", caso.texto);
        const bool documentos = set.LoadFromFile(arquivo, false, [](NotaFiscal&) {});
        // True for a single row: its first document is whole and is handed out before the cut-off
        // second one is reported.
        EXPECT_EQ(documentos, caso.incompleto == "documento incompleto");
        EXPECT_EQ(set.Count(), 0u);
        ASSERT_EQ(set.Eventos().size(), caso.eventos);
        ASSERT_EQ(set.Inutilizacoes().size(), caso.inutilizacoes);
        EXPECT_EQ(ParaUtf8(set.Incompleto()).substr(0, caso.incompleto.size()), caso.incompleto);
        // The prefix comparison above accepts any reason when the row expects none, so this is
        // what catches an unexpected one.
        EXPECT_EQ(set.Incompleto().empty(), caso.incompleto.empty());
        for (const auto& e : set.Eventos()) {
            EXPECT_EQ(e->NomeArq, DeUtf8(arquivo.string()));
            const TInfEvento& inf = e->Evento.evento.infEvento;
            EXPECT_EQ(inf.chNFe, DeUtf8(chave));
            EXPECT_EQ(inf.nSeqEvento, 1);
            EXPECT_EQ(inf.detEvento.xJust, u"Venda & troca");
            EXPECT_EQ(inf.Id, DeUtf8("ID110111" + chave + "01"));
            EXPECT_TRUE(e->Evento.Cancelamento());
            // Taken from the row's own text: the event inside envEvento has no answer, so it must
            // be unregistered and without an answer protocol.
            const bool comResposta = caso.texto.find("<retEvento") != std::string::npos;
            EXPECT_EQ(e->Evento.Registrado(), comResposta);
            EXPECT_EQ(e->Evento.retEvento.infEvento.nProt, comResposta ? u"135260000099001" : u"");
        }
        for (const auto& i : set.Inutilizacoes()) {
            const TInfInut& pedido = i->Inutilizacao.inutNFe.infInut;
            EXPECT_EQ(pedido.CNPJ, u"22222222000191");
            EXPECT_EQ(pedido.modelo, 65);
            EXPECT_EQ(pedido.nNFIni, 4);
            EXPECT_EQ(pedido.nNFFin, 5);
            // A bare request is read as a voiding too, but only the row with an answer, whose
            // status is 102, counts as granted.
            EXPECT_EQ(i->Inutilizacao.Homologada(), caso.texto.find("<retInutNFe") != std::string::npos);
        }
    }
}
