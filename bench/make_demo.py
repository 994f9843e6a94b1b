#!/usr/bin/env python3
"""Writes the demo folder demo/invoices: the invoice files of a small household-goods
retailer, CASA & COZINHA, with a head store in São Paulo (CNPJ root 23456789, branch 0001)
and a branch in Campinas (branch 0002). Run it again after a change; the output is the
same on every run.

    python3 bench/make_demo.py [OUTDIR]      write the folder (default: demo/invoices)
    python3 bench/make_demo.py --list        print what each file holds

What each file shows (NF-e = model 55, NFC-e = model 65; numbers are nNF/series):

 1. NF-e 873/1, layout 2.00, nfeProc, ISO-8859-1 with its declaration and Latin-1 accents,
    dEmi/dSaiEnt/hSaiEnt, Simples Nacional (CSOSN 102), freight, billing with two
    instalments. vNF 1494.90.
 2. NF-e 1187/1, layout 3.10, bare NFe, UTF-8, interstate sale to Rio de Janeiro (CFOP 6102,
    ICMS 12%), item discount, carrier and volumes, three instalments. vNF 1011.95.
 3. NFC-e 1833/1, layout 3.10, nfeProc, UTF-8, 3.10 pag with card, infNFeSupl with the
    version 1 QR code (no urlChave). vNF 62.65.
 4. NF-e 2406/1, layout 4.00, nfeProc, UTF-8, sale to a person (CPF) with delivery date,
    discount and freight, pag/detPag cash plus credit card. vNF 1901.10.
 5. NFC-e 2950/1, layout 4.00, nfeProc, a few cents (three lollipops), change in vTroco;
    the file ends right after </nfeProc>, with no line break. vNF 0.75.
 6. NFC-e 3562/1, layout 4.00, bare NFe without an XML declaration, plain ASCII with the
    entities &amp; &quot; &#39;, not signed, recipient with CPF only, PIX. vNF 82.92.
 7. Two NFC-e, 4388/1 and 4389/1, layout 4.00: two nfeProc one after another in one file,
    named after the first one's key. vNF 24.90 and 230.04. The tally lists both with the
    number 4388 and counts the second as a duplicate of the first.
 8. NFC-e 4711/1 of the head store, layout 4.00, nfeProc. vNF 156.30.
 9. NFC-e 4711/1 of the Campinas branch (another CNPJ), layout 4.00, nfeProc: same number
    and same series as file 8, so the tally flags a duplicate. vNF 89.90.
10. NFC-e 4711/2 of the head store (second checkout, series 2), layout 4.00, bare NFe:
    same number as files 8 and 9 but another last series digit, so no duplicate. vNF 24.50.
11. Cancellation event (procEventoNFe, tpEvento 110111) of NFC-e 4712/1, which is not in
    the folder: no </NFe>, so the tally neither lists nor counts it. Its name is the
    cancelled document's key followed by -procEventoNFe.xml.
12. NFC-e 2950/1 once more, bare NFe issued offline in contingency (tpEmis 9) a minute
    before file 5 and never transmitted: the same number under another key and without a
    protocol, so `check` reports a number clash and a document not authorized, and the
    tally a duplicate. vNF 0.75.

Tally of the folder: 12 documents, 3 duplicates, total 5080.66 (the order of files does
not change these three figures).
"""

from __future__ import annotations

import sys
from datetime import date, datetime
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source folder free of __pycache__
sys.path.insert(0, str(Path(__file__).resolve().parent))
from nfe_xml import (Address, Carrier, Doc, Duplicate, Item, Party, Payment, Volume,  # noqa: E402
                     cnpj, cpf, declaration, ean13, esc, fake_b64, file_name, mod11_key_dv,
                     render_nfe, render_proc)

SP, CAMPINAS, RIO = 3550308, 3509502, 3304557

HEAD = Party(
    doc=cnpj("234567890001"),
    xNome="CASA & COZINHA UTILIDADES DOMÉSTICAS LTDA",
    xFant="Casa & Cozinha - Loja Centro",
    ender=Address("Rua Barão de Itapetininga", "255", "República", SP, "São Paulo", "SP",
                  "01042001", xCpl="Loja 2", fone="1132145566"),
    IE="111222333119", CRT=3)

BRANCH = Party(
    doc=cnpj("234567890002"),
    xNome="CASA & COZINHA UTILIDADES DOMÉSTICAS LTDA",
    xFant="Casa & Cozinha - Loja Campinas",
    ender=Address("Avenida Francisco Glicério", "1120", "Centro", CAMPINAS, "Campinas", "SP",
                  "13012100", fone="1932318800"),
    IE="244556677110", CRT=3)

# In 2012 the company was still taxed under the Simples Nacional.
HEAD_2012 = Party(
    doc=HEAD.doc, xNome="CASA & COZINHA UTILIDADES DOMÉSTICAS LTDA - ME", xFant="Casa & Cozinha",
    ender=HEAD.ender, IE=HEAD.IE, CRT=1)

SIMPLES = ("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL. "
           "NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI.")
ACQUIRER = cnpj("016279880001")     # the card acquirer of the credit-card payments


def ean(n: int) -> str:
    return ean13(f"789{n:09d}")


def build() -> tuple[list[tuple[str, bytes, str]], list[Doc]]:
    """The demo files as (name, bytes, one-line description), and the documents."""
    files: list[tuple[str, bytes, str]] = []

    # 1. NF-e 2.00 in nfeProc, ISO-8859-1.
    d1 = Doc(
        versao="2.00", mod=55, cUF=35, serie=1, nNF=873, cNF=40718263,
        dhEmi=datetime(2012, 8, 14, 9, 40), dhSaiEnt=datetime(2012, 8, 14, 15, 0),
        emit=HEAD_2012, cMunFG=SP, indPag=1, verProc="ERP Loja 2.3",
        dest=Party(cnpj("456123780001"), "PANIFICADORA SÃO JOSÉ LTDA - EPP",
                   Address("Rua Açores", "88", "Vila Mariana", SP, "São Paulo", "SP", "04026010",
                           fone="1155734410"),
                   IE="114777888113", email="compras@panificadorasaojose.com.br"),
        items=[
            Item("BT-0450", "BATEDEIRA PLANETÁRIA 600W 110V", "85094050", "5102", "UN",
                 10000, 45990, cEAN=ean(104501), vFrete=1103, icms="SN102"),
            Item("FA-3000", "FORMA DE ALUMÍNIO REDONDA 30CM", "76151000", "5102", "UN",
                 120000, 1850, cEAN=ean(130002), vFrete=532, icms="SN102"),
            Item("JP-0500", "JOGO DE PANELAS ANTIADERENTE 5 PEÇAS", "76151000", "5102", "JG",
                 20000, 38900, cEAN=ean(150005), vFrete=1865, icms="SN102"),
        ],
        modFrete=0,
        carrier=Carrier(cnpj("612345670001"), "TRANSPORTADORA RÁPIDO PAULISTA LTDA",
                        "116543210117", "Rua do Gasômetro, 410", "São Paulo", "SP"),
        volumes=[Volume(3, "CAIXA", 17400, 18900)],
        nFat="873",
        duplicates=[Duplicate("873/1", date(2012, 9, 13), 74745),
                    Duplicate("873/2", date(2012, 10, 13), 74745)],
        infCpl=SIMPLES + " Pedido nº 3318. Entregar na Rua Açores, 88, das 8h às 11h.",
        dhRecbto=datetime(2012, 8, 14, 9, 41, 27), nProt="135120498716235",
        verAplic="SP_NFE_PL_006q")
    text = declaration("ISO-8859-1") + render_proc(d1) + "\n"
    files.append((file_name(d1), text.encode("latin-1"),
                  "NF-e 2.00 wrapped, ISO-8859-1, dEmi/dSaiEnt/hSaiEnt, billing"))

    # 2. NF-e 3.10, bare, interstate.
    d2 = Doc(
        versao="3.10", mod=55, cUF=35, serie=1, nNF=1187, cNF=91827364,
        dhEmi=datetime(2016, 3, 21, 14, 5), dhSaiEnt=datetime(2016, 3, 21, 16, 0),
        emit=HEAD, cMunFG=SP, indPag=1, idDest=2, indFinal=1, indPres=3, verProc="ERP Loja 3.1",
        dest=Party(cnpj("517283940001"), "RESTAURANTE SABOR DA ROÇA LTDA",
                   Address("Rua Conde de Bonfim", "402", "Tijuca", RIO, "Rio de Janeiro", "RJ",
                           "20520054", fone="2125671234"),
                   IE="86123456", indIEDest=1, email="financeiro@sabordaroca.com.br"),
        items=[
            Item("EL-0610", "ESCORREDOR DE LOUÇA INOX 16 PRATOS", "73239300", "6102", "UN",
                 60000, 5490, cEAN=ean(106106), pICMS=1200),
            Item("GT-1000", "GARRAFA TÉRMICA 1L AÇO INOX", "96170010", "6102", "UN",
                 100000, 3250, cEAN=ean(110001), vDesc=1625, pICMS=1200),
            Item("AS-0003", "ASSADEIRA RETANGULAR ALUMÍNIO Nº 3", "76151000", "6102", "UN",
                 80000, 2175, cEAN=ean(100037), pICMS=1200),
            Item("PP-0303", "PANO DE PRATO ALGODÃO PCT C/3", "63026000", "6102", "PC",
                 200000, 999, cEAN=ean(130303), pICMS=1200),
        ],
        modFrete=0,
        carrier=Carrier(cnpj("612345670001"), "TRANSPORTADORA RÁPIDO PAULISTA LTDA",
                        "116543210117", "Rua do Gasômetro, 410", "São Paulo", "SP"),
        volumes=[Volume(4, "CAIXA", 21300, 23800)],
        nFat="1187",
        duplicates=[Duplicate("001", date(2016, 4, 20), 33731),
                    Duplicate("002", date(2016, 5, 20), 33732),
                    Duplicate("003", date(2016, 6, 19), 33732)],
        infCpl="Pedido por telefone nº 5521. Pagamento em 3 boletos de 30/60/90 dias. "
               "Valor aproximado dos tributos conforme Lei 12.741/2012.")
    text = declaration() + render_nfe(d2) + "\n"
    files.append((file_name(d2), text.encode("utf-8"),
                  "NF-e 3.10 bare, UTF-8, interstate, discount"))

    # 3. NFC-e 3.10 in nfeProc, card payment.
    d3 = Doc(
        versao="3.10", mod=65, cUF=35, serie=1, nNF=1833, cNF=55310927,
        dhEmi=datetime(2017, 8, 4, 18, 42, 13), emit=HEAD, cMunFG=SP, verProc="PDV 4.8.2",
        items=[
            Item("7001", "CAFÉ TORRADO E MOÍDO 500G", "09012100", "5102", "UN",
                 20000, 1498, cEAN=ean(170015), pICMS=700),
            Item("7103", "COADOR DE PAPEL Nº 103 C/30", "48239099", "5102", "CX",
                 10000, 479, cEAN=ean(171030)),
            Item("GT-0500", "GARRAFA TÉRMICA 500ML", "96170010", "5102", "UN",
                 10000, 2790, cEAN=ean(110005)),
        ],
        payments=[Payment("03", 6265, card=True, card_cnpj=ACQUIRER, tBand="01", cAut="031874")],
        infCpl="Obrigado pela preferência! Volte sempre.",
        dhRecbto=datetime(2017, 8, 4, 18, 42, 15), verAplic="SP_NFCE_PL_008i2")
    text = declaration() + render_proc(d3) + "\n"
    files.append((file_name(d3), text.encode("utf-8"), "NFC-e 3.10 wrapped, card, QR code v1"))

    # 4. NF-e 4.00 in nfeProc, over a thousand reais, person as recipient.
    d4 = Doc(
        versao="4.00", mod=55, cUF=35, serie=1, nNF=2406, cNF=18273645,
        dhEmi=datetime(2019, 6, 10, 9, 15, 42), dhSaiEnt=datetime(2019, 6, 11, 8, 0),
        emit=HEAD, cMunFG=SP, indFinal=1, indPres=1, verProc="ERP Loja 4.0.7",
        dest=Party(cpf("389205714"), "Mariana Conceição Araújo",
                   Address("Rua Tabapuã", "1123", "Itaim Bibi", SP, "São Paulo", "SP", "04533013",
                           xCpl="Apto 52", fone="11987654321"),
                   indIEDest=9, email="mariana.araujo@example.com.br"),
        items=[
            Item("FE-4422", "FORNO ELÉTRICO 44L 220V", "85166000", "5102", "UN",
                 10000, 68900, cEAN=ean(144220), vFrete=2133),
            Item("CT-0004", "COOKTOP A GÁS 4 BOCAS VIDRO TEMPERADO", "73211100", "5102", "UN",
                 10000, 124900, cEAN=ean(140004), vDesc=9690, vFrete=3867),
        ],
        modFrete=0, volumes=[Volume(2, "CAIXA", 19600, 22100)],
        payments=[Payment("01", 50000),
                  Payment("03", 140110, card=True, card_cnpj=ACQUIRER, tBand="02", cAut="771204")],
        infCpl="Entrega agendada para 11/06/2019 no período da manhã. Garantia de 12 meses "
               "do fabricante.",
        dhRecbto=datetime(2019, 6, 10, 9, 15, 44))
    text = declaration() + render_proc(d4) + "\n"
    files.append((file_name(d4), text.encode("utf-8"), "NF-e 4.00 wrapped, CPF, over 1,000"))

    # 5. NFC-e 4.00 of a few cents; the file ends at </nfeProc>.
    d5 = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=2950, cNF=60912384,
        dhEmi=datetime(2020, 2, 3, 8, 7, 55), emit=HEAD, cMunFG=SP,
        items=[Item("8120", "PIRULITO SABOR MORANGO UN", "17049020", "5405", "UN",
                    30000, 25, cEAN=ean(181207), CEST="1708600", icms="60")],
        payments=[Payment("01", 100)], vTroco=25,
        dhRecbto=datetime(2020, 2, 3, 8, 7, 56), verAplic="SP_NFCE_PL009_V400")
    text = declaration() + render_proc(d5)
    files.append((file_name(d5), text.encode("utf-8"), "NFC-e 4.00 wrapped, 0.75, change"))

    # 6. NFC-e 4.00, bare, no declaration, ASCII with entities, not signed.
    head_ascii = Party(HEAD.doc, "CASA & COZINHA UTILIDADES DOMESTICAS LTDA",
                       Address("Rua Barao de Itapetininga", "255", "Republica", SP, "Sao Paulo",
                               "SP", "01042001", xCpl="Loja 2", fone="1132145566"),
                       IE=HEAD.IE, xFant="Casa & Cozinha - Loja Centro", CRT=3)
    d6 = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=3562, cNF=27364519,
        dhEmi=datetime(2021, 5, 28, 12, 30), emit=head_ascii, cMunFG=SP, signed=False,
        dest=Party(cpf("502731846")),
        items=[
            Item("6124", "COPO AMERICANO 190ML CX C/24", "70133700", "5102", "CX",
                 10000, 4790, cEAN=ean(161240), vDesc=240),
            Item("5550", 'SACO P/ LIXO 50L "REFORCADO" C/30', "39232190", "5102", "PC",
                 20000, 849, cEAN=ean(155500)),
            Item("5301", "DETERGENTE NEUTRO 500ML", "34022000", "5102", "UN",
                 30000, 229, cEAN=ean(153010)),
            Item("5402", "ESPONJA DUPLA FACE C/4", "39249000", "5102", "PC",
                 10000, 599, cEAN=ean(154020)),
            Item("5620", "PAPEL TOALHA C/2 ROLOS", "48182000", "5102", "PC",
                 20000, 379, cEAN=ean(156200)),
        ],
        payments=[Payment("17", 8292)],
        infCpl="Trocas em ate 7 dias com este cupom. Atendente: Jose D'Avila & equipe.")
    text = render_nfe(d6) + "\n"
    files.append((file_name(d6), text.encode("ascii"),
                  "NFC-e 4.00 bare, no declaration, entities, unsigned"))

    # 7. Two NFC-e 4.00 in nfeProc, one after another in one file.
    d7a = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=4388, cNF=83920174,
        dhEmi=datetime(2022, 9, 17, 10, 3, 21), emit=HEAD, cMunFG=SP,
        items=[
            Item("9001", "ÁGUA MINERAL SEM GÁS 500ML", "22011000", "5405", "UN",
                 20000, 250, cEAN=ean(190010), CEST="0300400", icms="60"),
            Item("GS-0500", "GARRAFA SQUEEZE 500ML", "39241000", "5102", "UN",
                 10000, 1990, cEAN=ean(120500)),
        ],
        payments=[Payment("01", 5000)], vTroco=2510,
        dhRecbto=datetime(2022, 9, 17, 10, 3, 22), verAplic="SP_NFCE_PL009_V400")
    d7b = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=4389, cNF=19283746,
        dhEmi=datetime(2022, 9, 17, 10, 9, 48), emit=HEAD, cMunFG=SP,
        items=[
            Item("JC-0630", "JOGO DE COPOS 6 PEÇAS 300ML", "70133700", "5102", "JG",
                 10000, 3990, cEAN=ean(106300)),
            Item("TB-3020", "TÁBUA DE CORTE BAMBU 30X20CM", "44191900", "5102", "UN",
                 10000, 3450, cEAN=ean(130200)),
            Item("PP-0450", "PANELA DE PRESSÃO 4,5L ALUMÍNIO", "76151000", "5102", "UN",
                 10000, 12990, cEAN=ean(104500)),
            Item("9020", "REFRIGERANTE LATA 350ML", "22021000", "5405", "UN",
                 60000, 429, cEAN=ean(190207), CEST="0300700", icms="60"),
        ],
        payments=[Payment("04", 23004, card=True)],
        dhRecbto=datetime(2022, 9, 17, 10, 9, 50), verAplic="SP_NFCE_PL009_V400")
    text = declaration() + render_proc(d7a) + "\n" + render_proc(d7b) + "\n"
    files.append((file_name(d7a), text.encode("utf-8"), "two NFC-e 4.00 in one file"))

    # 8 and 9. The same number and series at the head store and at the branch.
    d8 = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=4711, cNF=70615243,
        dhEmi=datetime(2023, 3, 11, 16, 20, 5), emit=HEAD, cMunFG=SP,
        items=[
            Item("CF-3022", "CAFETEIRA ELÉTRICA 30 XÍCARAS 220V", "85167100", "5102", "UN",
                 10000, 11990, cEAN=ean(130220)),
            Item("7001", "CAFÉ TORRADO E MOÍDO 500G", "09012100", "5102", "UN",
                 20000, 1849, cEAN=ean(170015), vDesc=58, pICMS=700),
        ],
        payments=[Payment("03", 15630, card=True, card_cnpj=ACQUIRER, tBand="01", cAut="402217")],
        dhRecbto=datetime(2023, 3, 11, 16, 20, 7), verAplic="SP_NFCE_PL009_V400")
    text = declaration() + render_proc(d8) + "\n"
    files.append((file_name(d8), text.encode("utf-8"), "NFC-e 4711/1 head store"))

    d9 = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=4711, cNF=33419082,
        dhEmi=datetime(2023, 4, 2, 11, 47, 30), emit=BRANCH, cMunFG=CAMPINAS,
        items=[Item("TB-0004", "JOGO DE TOALHAS DE BANHO 4 PEÇAS", "63026000", "5102", "JG",
                    10000, 8990, cEAN=ean(100044))],
        payments=[Payment("17", 8990)],
        dhRecbto=datetime(2023, 4, 2, 11, 47, 31), verAplic="SP_NFCE_PL009_V400")
    text = declaration() + render_proc(d9) + "\n"
    files.append((file_name(d9), text.encode("utf-8"), "NFC-e 4711/1 branch: duplicate"))

    # 10. The same number in series 2: not a duplicate.
    d10 = Doc(
        versao="4.00", mod=65, cUF=35, serie=2, nNF=4711, cNF=48102637,
        dhEmi=datetime(2023, 3, 12, 9, 55, 12), emit=HEAD, cMunFG=SP,
        items=[
            Item("5710", "ESCOVA SANITÁRIA COM SUPORTE", "96039000", "5102", "UN",
                 10000, 1490, cEAN=ean(157100)),
            Item("5802", "PREGADOR DE ROUPA MADEIRA C/24", "44219900", "5102", "PC",
                 10000, 960, cEAN=ean(158020)),
        ],
        payments=[Payment("01", 2450)])
    text = declaration() + render_nfe(d10) + "\n"
    files.append((file_name(d10), text.encode("utf-8"), "NFC-e 4711/2: not a duplicate"))

    # 12. NFC-e 2950/1 once more, issued offline in contingency a minute before file 5 and
    # never transmitted: the same number under another key, and no protocol.
    d12 = Doc(
        versao="4.00", mod=65, cUF=35, serie=1, nNF=2950, cNF=27364510, tpEmis=9,
        dhEmi=datetime(2020, 2, 3, 8, 6, 41), emit=HEAD, cMunFG=SP,
        items=d5.items, payments=[Payment("01", 100)], vTroco=25)
    text = declaration() + render_nfe(d12) + "\n"
    files.append((file_name(d12), text.encode("utf-8"), "NFC-e 2950/1 in contingency: number clash"))

    # 11. Cancellation event of NFC-e 4712/1 (not in the folder).
    cancelled = Doc(versao="4.00", mod=65, cUF=35, serie=1, nNF=4712, cNF=91726354,
                    dhEmi=datetime(2023, 3, 11, 16, 31, 40), emit=HEAD, cMunFG=SP, items=[])
    files.append((f"{cancelled.key}-procEventoNFe.xml", cancellation_event(cancelled).encode("utf-8"),
                  "cancellation event, no invoice"))

    docs = [d1, d2, d3, d4, d5, d6, d7a, d7b, d8, d9, d10, d12]
    for d in docs:
        assert d.key[-1] == str(mod11_key_dv(d.key[:43]))
        assert not d.payments or sum(p.vPag for p in d.payments) - d.vTroco == d.vNF, d.nNF
        assert not d.duplicates or sum(x.vDup for x in d.duplicates) == d.vNF, d.nNF
    return files, docs


def cancellation_event(d: Doc) -> str:
    """procEventoNFe of a cancellation (tpEvento 110111) of document d."""
    key = d.key
    ev_id = f"ID110111{key}01"
    when = "2023-03-11T16:52:08-03:00"
    evento = (f'<evento versao="1.00" xmlns="http://www.portalfiscal.inf.br/nfe">'
              f'<infEvento Id="{ev_id}"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>{d.emit.doc}</CNPJ>'
              f"<chNFe>{key}</chNFe><dhEvento>{when}</dhEvento><tpEvento>110111</tpEvento>"
              f'<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao="1.00">'
              f"<descEvento>Cancelamento</descEvento><nProt>135230004712006</nProt>"
              f"<xJust>{esc('Cliente desistiu da compra após a emissão do cupom.')}</xJust>"
              f"</detEvento></infEvento>"
              f'<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
              '<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
              '<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>'
              f'<Reference URI="#{ev_id}"><Transforms>'
              '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
              '<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
              '<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/>'
              f"<DigestValue>{fake_b64(ev_id + 'dig', 20)}</DigestValue></Reference></SignedInfo>"
              f"<SignatureValue>{fake_b64(ev_id + 'sig', 256)}</SignatureValue><KeyInfo><X509Data>"
              f"<X509Certificate>{fake_b64(key[6:20] + 'cert', 1590, bytes([0x30, 0x82, 0x06, 0x32]))}"
              "</X509Certificate></X509Data></KeyInfo></Signature></evento>")
    ret = (f'<retEvento versao="1.00"><infEvento Id="ID135230004712771"><tpAmb>1</tpAmb>'
           f"<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           f"<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>{key}</chNFe>"
           f"<tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
           f"<nSeqEvento>1</nSeqEvento><CNPJDest></CNPJDest><dhRegEvento>2023-03-11T16:52:09-03:00"
           f"</dhRegEvento><nProt>135230004712771</nProt></infEvento></retEvento>")
    return (declaration() + '<procEventoNFe versao="1.00" xmlns="http://www.portalfiscal.inf.br/nfe">'
            + evento + ret + "</procEventoNFe>\n")


def main(argv: list[str]) -> int:
    files, docs = build()
    if argv[1:2] == ["--list"]:
        by_key = {d.key: d for d in docs}
        total = 0
        for name, data, what in files:
            keys = [k for k in by_key if f"NFe{k}".encode() in data]
            values = [by_key[k].vNF for k in keys]
            total += sum(values)
            vnf = ", ".join(f"{v // 100}.{v % 100:02d}" for v in values) or "-"
            layouts = "/".join(sorted({by_key[k].versao for k in keys})) or "-"
            models = "/".join(sorted({str(by_key[k].mod) for k in keys})) or "-"
            print(f"{name}  docs={len(keys)}  mod={models}  versao={layouts}  vNF={vnf}  {what}")
        print(f"total vNF {total // 100}.{total % 100:02d}")
        return 0
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "demo" / "invoices"
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.xml"):
        old.unlink()
    for name, data, _ in files:
        (out / name).write_bytes(data)
    print(f"{len(files)} files written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
