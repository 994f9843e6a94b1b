#!/usr/bin/env python3
"""Writes a corpus of invoice files for the tally benchmark.

    gen_corpus.py N OUTDIR [--seed S] [--jobs J] [--reuse] [--reform]

Writes N files named after their 44-digit access key followed by -nfe.xml into OUTDIR,
and corpus.json with the number of files, of documents and the sum of vNF (what
plain_parse and the tally must find). The same N and seed give the same bytes, whatever
the number of jobs. With --reuse, a corpus that OUTDIR already holds for the same N, seed
and generator version is kept as it is.

The files are what the back office of a chain of five household-goods stores in the
state of São Paulo collects from 2017 to 2024: about 80% NFC-e (model 65) and 20% NF-e
(model 55); layout 3.10 for the documents dated before August 2018 (about a fifth) and
4.00 after; 70% wrapped
with the authorization protocol in nfeProc, the rest bare NFe; a few unsigned ones, a few
in offline contingency, a few without an XML declaration (plain ASCII) or in ISO-8859-1,
and one file in two hundred holding two documents. Each file is between 10 and 50 KB:
the number of items (each with prod and imposto with ICMS, PIS and COFINS) is chosen to
reach a size drawn for that file. Invoice numbers are unique, so the only repeated
numbers the tally reports are the second documents of the two-document files.

With --reform, the same corpus (the same documents, numbers and totals vNF) whose layout
4.00 documents also carry the consumption-tax reform's groups: IBSCBS in every item (and IS
in the drinks'), ISTot, IBSCBSTot and vNFTot in the totals. The manifest records it, so a
corpus of one kind is never reused as the other.
"""

from __future__ import annotations

import argparse
import json
import os
import random
import sys
from datetime import datetime, timedelta
from multiprocessing import Pool
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source folder free of __pycache__
sys.path.insert(0, str(Path(__file__).resolve().parent))
from nfe_xml import (Address, Carrier, Doc, Duplicate, Item, Party, Payment, Vehicle, Volume,  # noqa: E402
                     cnpj, cpf, declaration, ean13, file_name, render_item,
                     render_nfe, render_proc)

GENERATOR_VERSION = 2
TWO_DOC_SHARE = 0.005

STORES = [
    # branch, municipality code, town, street, number, district, CEP, phone
    ("0001", 3550308, "São Paulo", "Rua Barão de Itapetininga", "255", "República", "01042001", "1132145566"),
    ("0002", 3509502, "Campinas", "Avenida Francisco Glicério", "1120", "Centro", "13012100", "1932318800"),
    ("0003", 3548500, "Santos", "Avenida Ana Costa", "431", "Gonzaga", "11060003", "1332841900"),
    ("0004", 3552205, "Sorocaba", "Rua XV de Novembro", "87", "Centro", "18010081", "1532317055"),
    ("0005", 3543402, "Ribeirão Preto", "Rua General Osório", "610", "Centro", "14010000", "1636104422"),
]

# cProd, xProd, NCM, unit, price in cents, ICMS (00 at 18% unless a rate is given, 60 for
# goods under tax substitution), CEST, weighed (sold by the kilogram).
CATALOG = [
    ("1001", "ARROZ BRANCO TIPO 1 5KG", "10063021", "PC", 2790, "00:700", "", False),
    ("1002", "FEIJÃO CARIOCA TIPO 1 1KG", "07133399", "PC", 899, "00:700", "", False),
    ("1003", "AÇÚCAR REFINADO 1KG", "17019900", "PC", 479, "00:700", "", False),
    ("1004", "CAFÉ TORRADO E MOÍDO 500G", "09012100", "PC", 1849, "00:700", "", False),
    ("1005", "ÓLEO DE SOJA 900ML", "15079011", "UN", 749, "00:700", "", False),
    ("1006", "MACARRÃO ESPAGUETE 500G", "19021900", "PC", 459, "00:700", "", False),
    ("1007", "FARINHA DE TRIGO 1KG", "11010010", "PC", 549, "00:700", "", False),
    ("1008", "LEITE LONGA VIDA INTEGRAL 1L", "04012010", "UN", 529, "00:700", "", False),
    ("1009", "QUEIJO MUSSARELA FATIADO KG", "04069090", "KG", 4690, "00:1200", "", True),
    ("1010", "PRESUNTO COZIDO FATIADO KG", "16024900", "KG", 3290, "00:1200", "", True),
    ("1011", "BANANA NANICA KG", "08039000", "KG", 599, "00:0", "", True),
    ("1012", "TOMATE ITALIANO KG", "07020000", "KG", 849, "00:0", "", True),
    ("1013", "PÃO FRANCÊS KG", "19059090", "KG", 1590, "00:700", "", True),
    ("2001", "ÁGUA MINERAL SEM GÁS 500ML", "22011000", "UN", 250, "60", "0300400", False),
    ("2002", "REFRIGERANTE LATA 350ML", "22021000", "UN", 429, "60", "0300700", False),
    ("2003", "SUCO DE UVA INTEGRAL 1L", "20096100", "UN", 1390, "60", "1701000", False),
    ("2004", "CERVEJA LATA 350ML", "22030000", "UN", 399, "60", "0302100", False),
    ("2005", "BISCOITO RECHEADO CHOCOLATE 130G", "19053100", "PC", 329, "60", "1705700", False),
    ("2006", "CHOCOLATE AO LEITE 90G", "18063210", "UN", 679, "60", "1700300", False),
    ("2007", "PIRULITO SABOR MORANGO UN", "17049020", "UN", 25, "60", "1708600", False),
    ("3001", "DETERGENTE NEUTRO 500ML", "34022000", "UN", 229, "00", "", False),
    ("3002", "SABÃO EM PÓ 1KG", "34022000", "CX", 1590, "00", "", False),
    ("3003", "AMACIANTE DE ROUPAS 2L", "38099190", "UN", 1290, "00", "", False),
    ("3004", "ÁGUA SANITÁRIA 1L", "28289011", "UN", 449, "00", "", False),
    ("3005", "ESPONJA DUPLA FACE C/4", "39249000", "PC", 599, "00", "", False),
    ("3006", "SACO P/ LIXO 50L C/30", "39232190", "PC", 849, "00", "", False),
    ("3007", "PAPEL TOALHA C/2 ROLOS", "48182000", "PC", 379, "00", "", False),
    ("3008", "PAPEL HIGIÊNICO FOLHA DUPLA C/12", "48181000", "PC", 1990, "60", "2000100", False),
    ("3009", "DESINFETANTE LAVANDA 2L", "38089419", "UN", 989, "00", "", False),
    ("3010", "PANO DE CHÃO ALVEJADO", "63071000", "UN", 549, "00", "", False),
    ("4001", "COPO AMERICANO 190ML CX C/24", "70133700", "CX", 4790, "00", "", False),
    ("4002", "JOGO DE COPOS 6 PEÇAS 300ML", "70133700", "JG", 3990, "00", "", False),
    ("4003", "PRATO RASO PORCELANA 27CM", "69111010", "UN", 1890, "00", "", False),
    ("4004", "JOGO DE TALHERES INOX 24 PEÇAS", "82159910", "JG", 8990, "00", "", False),
    ("4005", "PANELA DE PRESSÃO 4,5L ALUMÍNIO", "76151000", "UN", 12990, "00", "", False),
    ("4006", "JOGO DE PANELAS ANTIADERENTE 5 PEÇAS", "76151000", "JG", 38900, "00", "", False),
    ("4007", "FRIGIDEIRA ANTIADERENTE 24CM", "76151000", "UN", 5990, "00", "", False),
    ("4008", "ASSADEIRA RETANGULAR ALUMÍNIO Nº 3", "76151000", "UN", 2175, "00", "", False),
    ("4009", "FORMA DE ALUMÍNIO REDONDA 30CM", "76151000", "UN", 1850, "00", "", False),
    ("4010", "TÁBUA DE CORTE BAMBU 30X20CM", "44191900", "UN", 3450, "00", "", False),
    ("4011", "ESCORREDOR DE LOUÇA INOX 16 PRATOS", "73239300", "UN", 5490, "00", "", False),
    ("4012", "GARRAFA TÉRMICA 1L AÇO INOX", "96170010", "UN", 3250, "00", "", False),
    ("4013", "GARRAFA SQUEEZE 500ML", "39241000", "UN", 1990, "00", "", False),
    ("4014", "POTE HERMÉTICO 1,2L", "39241000", "UN", 1590, "00", "", False),
    ("4015", "COADOR DE PAPEL Nº 103 C/30", "48239099", "CX", 479, "00", "", False),
    ("4016", "FACA DO CHEF INOX 8 POLEGADAS", "82119100", "UN", 4990, "00", "", False),
    ("4017", "CONJUNTO DE MANTIMENTOS VIDRO 4 PEÇAS", "70134900", "JG", 7990, "00", "", False),
    ("5001", "LIQUIDIFICADOR 2L 900W 110V", "85094020", "UN", 18990, "00", "", False),
    ("5002", "BATEDEIRA PLANETÁRIA 600W 110V", "85094050", "UN", 45990, "00", "", False),
    ("5003", "CAFETEIRA ELÉTRICA 30 XÍCARAS 220V", "85167100", "UN", 11990, "00", "", False),
    ("5004", "FORNO ELÉTRICO 44L 220V", "85166000", "UN", 68900, "00", "", False),
    ("5005", "COOKTOP A GÁS 4 BOCAS VIDRO TEMPERADO", "73211100", "UN", 124900, "00", "", False),
    ("5006", "FERRO DE PASSAR A VAPOR 110V", "85164000", "UN", 13990, "00", "", False),
    ("5007", "SANDUICHEIRA ANTIADERENTE 750W", "85167200", "UN", 9990, "00", "", False),
    ("6001", "JOGO DE TOALHAS DE BANHO 4 PEÇAS", "63026000", "JG", 8990, "00", "", False),
    ("6002", "PANO DE PRATO ALGODÃO PCT C/3", "63026000", "PC", 999, "00", "", False),
    ("6003", "JOGO DE LENÇOL CASAL 3 PEÇAS", "63022100", "JG", 11990, "00", "", False),
    ("6004", "TAPETE DE BANHEIRO ANTIDERRAPANTE", "57050000", "UN", 3490, "00", "", False),
    ("6005", "CABIDE DE MADEIRA C/6", "44219900", "PC", 2290, "00", "", False),
    ("6006", "PREGADOR DE ROUPA MADEIRA C/24", "44219900", "PC", 960, "00", "", False),
    ("6007", "ESCOVA SANITÁRIA COM SUPORTE", "96039000", "UN", 1490, "00", "", False),
    ("6008", "LÂMPADA LED 9W BIVOLT", "85395200", "UN", 1190, "60", "0900500", False),
    ("6009", "PILHA ALCALINA AA C/4", "85061019", "PC", 1990, "60", "1000100", False),
]
EANS = {c[0]: ean13(f"789{7000000 + int(c[0]) * 7:09d}") for c in CATALOG}


def _cumulative(weights: list[float]) -> list[float]:
    out, total = [], 0.0
    for w in weights:
        total += w
        out.append(total)
    return out


# At the checkout cheap goods sell far more often than appliances; business customers of
# the NF-e buy across the range.
NFCE_WEIGHTS = _cumulative([1 / c[4] ** 0.9 for c in CATALOG])
NFE_WEIGHTS = _cumulative([1.0] * len(CATALOG))

FIRST = ["Ana", "João", "Maria", "José", "Antônio", "Francisca", "Luís", "Mariana", "Sebastião",
         "Conceição", "Márcio", "Lúcia", "Tânia", "Renê", "Cláudia", "Fábio", "Júlia", "Vinícius"]
LAST = ["Silva", "Santos", "Oliveira", "Souza", "Araújo", "Conceição", "Gonçalves", "Ribeiro",
        "Simões", "Magalhães", "Brandão", "Figueiredo", "Assunção", "Lourenço", "Damião"]
COMPANY = ["PANIFICADORA", "RESTAURANTE", "LANCHONETE", "HOTEL", "BUFFET", "PADARIA E CONFEITARIA",
           "CANTINA", "PIZZARIA", "ESCOLA INFANTIL", "CLÍNICA"]
TOWNS = [  # municipality code, name, state, state code, CEP prefix
    (3550308, "São Paulo", "SP", 35, "04"), (3509502, "Campinas", "SP", 35, "13"),
    (3548500, "Santos", "SP", 35, "11"), (3518800, "Guarulhos", "SP", 35, "07"),
    (3547809, "Santo André", "SP", 35, "09"), (3304557, "Rio de Janeiro", "RJ", 33, "20"),
    (3106200, "Belo Horizonte", "MG", 31, "30"), (4106902, "Curitiba", "PR", 41, "80"),
]
STREETS = ["Rua das Acácias", "Avenida Paulista", "Rua São Bento", "Rua Tiradentes", "Rua Voluntários da Pátria",
           "Avenida Brasil", "Rua Padre Anchieta", "Rua Dom Pedro II", "Travessa da Conceição"]
DISTRICTS = ["Centro", "Jardim América", "Vila Nova", "Bela Vista", "Santa Cecília", "Boa Vista"]
CARRIERS = [
    Carrier(cnpj("612345670001"), "TRANSPORTADORA RÁPIDO PAULISTA LTDA", "116543210117",
            "Rua do Gasômetro, 410", "São Paulo", "SP"),
    Carrier(cnpj("734561230001"), "EXPRESSO INTERIOR LOGÍSTICA LTDA", "244123987112",
            "Rodovia Anhanguera, km 98", "Campinas", "SP"),
]
ACQUIRER = cnpj("016279880001")
ASCII = str.maketrans("ÁÀÂÃÄÉÊÈÍÓÔÕÚÜÇáàâãäéêèíóôõúüçºª", "AAAAAEEEIOOOUUCaaaaaeeeiooouucoa")

REASON = "SEM COMUNICAÇÃO COM A SEFAZ NO MOMENTO DA VENDA"


def store_party(branch: tuple, crt: int = 3) -> Party:
    b, cmun, town, street, nro, district, cep, fone = branch
    return Party(doc=cnpj("23456789" + b), xNome="CASA & COZINHA UTILIDADES DOMÉSTICAS LTDA",
                 xFant=f"Casa & Cozinha - {town}",
                 ender=Address(street, nro, district, cmun, town, "SP", cep, fone=fone),
                 IE=f"{int(b) * 111222333 % 10**12:012d}", CRT=crt)


STORE_PARTIES = [store_party(s) for s in STORES]


def person(rng: random.Random) -> str:
    return f"{rng.choice(FIRST)} {rng.choice(LAST)} {rng.choice(LAST)}"


def random_dest(rng: random.Random, doc_nfe: bool) -> tuple[Party | None, int]:
    """A recipient and the idDest (1 within the state, 2 interstate)."""
    if not doc_nfe:
        if rng.random() < 0.2:
            return Party(cpf(f"{rng.randrange(10**8, 10**9)}")), 1
        return None, 1
    town = rng.choice(TOWNS) if rng.random() < 0.3 else TOWNS[rng.randrange(5)]
    cep = town[4] + f"{rng.randrange(10**6):06d}"
    addr = Address(rng.choice(STREETS), str(rng.randrange(1, 3000)), rng.choice(DISTRICTS),
                   town[0], town[1], town[2], cep, fone=f"{town[3]}9{rng.randrange(10**8):08d}")
    if rng.random() < 0.6:
        name = f"{rng.choice(COMPANY)} {rng.choice(LAST).upper()} LTDA"
        party = Party(cnpj(f"{rng.randrange(10**7, 10**8)}0001"), name, addr,
                      IE=f"{rng.randrange(10**11, 10**12)}", indIEDest=1,
                      email=f"compras{rng.randrange(100)}@example.com.br")
    else:
        party = Party(cpf(f"{rng.randrange(10**8, 10**9)}"), person(rng), addr, indIEDest=9,
                      email=f"cliente{rng.randrange(10**4)}@example.com.br")
    return party, (1 if town[2] == "SP" else 2)


def random_item(rng: random.Random, interstate: bool, nfe: bool) -> Item:
    weights = NFE_WEIGHTS if nfe else NFCE_WEIGHTS
    cprod, xprod, ncm, unit, price, icms, cest, weighed = rng.choices(CATALOG, cum_weights=weights)[0]
    if weighed:
        qty = rng.randrange(150, 2500) * 10          # 0.150 to 2.500 kg, in ten-thousandths
    else:
        qty = rng.choice((1, 1, 1, 1, 2, 2, 3, 4, 6, 12) if not nfe else (1, 1, 2, 2, 3, 4, 6, 12)) * 10000
    kind, _, rate = icms.partition(":")
    p_icms = int(rate) if rate else 1800
    if interstate:
        p_icms, kind = 1200, "00"
    item = Item(cprod, xprod, ncm, ("6" if interstate else "5") + ("405" if kind == "60" else "102"),
                unit, qty, price, cEAN=EANS[cprod], CEST=cest, icms=kind, pICMS=p_icms,
                pTrib=rng.choice((1834, 2711, 3145, 3872)))
    if rng.random() < 0.12:
        item.vDesc = max(1, item.vProd * rng.choice((3, 5, 10)) // 100)
    return item


def build_doc(rng: random.Random, nnf: int, when: datetime, store: int, target: int,
              wrapped: bool, signed: bool, reform: bool = False) -> tuple[Doc, str]:
    """One document and its rendered items, sized to about target bytes."""
    nfe = rng.random() < 0.2
    versao = "3.10" if when < datetime(2018, 8, 1) else "4.00"
    emit = STORE_PARTIES[store]
    dest, id_dest = random_dest(rng, nfe)
    mod = 55 if nfe else 65
    serie = 1 if nfe else 1 + rng.randrange(4)
    offline = (not nfe) and versao == "4.00" and rng.random() < 0.02
    d = Doc(versao=versao, mod=mod, cUF=35, serie=serie, nNF=nnf,
            cNF=rng.randrange(10**7, 10**8), dhEmi=when, emit=emit, items=[],
            cMunFG=STORES[store][1], dest=dest, idDest=id_dest,
            indPres=1 if not nfe else rng.choice((1, 2, 3)),
            indFinal=0 if (dest and len(dest.doc) == 14) else 1,
            tpEmis=9 if offline else 1, signed=signed,
            verProc="PDV 5.2.14" if not nfe else "ERP Loja 4.0.7",
            verAplic="SP_NFCE_PL009_V400" if not nfe else "SP_NFE_PL009_V4")
    if offline:
        d.dhCont = when - timedelta(minutes=rng.randrange(1, 30))
        d.xJust = REASON
    if nfe:
        d.dhSaiEnt = when + timedelta(hours=rng.randrange(1, 30))
        d.modFrete = rng.choice((0, 0, 1, 9))
        if d.modFrete != 9:
            d.carrier = rng.choice(CARRIERS) if rng.random() < 0.6 else None
            if d.carrier and rng.random() < 0.5:
                d.vehicle = Vehicle(f"{''.join(rng.choice('ABCDEFGHJKLMNPRSTUVWXYZ') for _ in range(3))}"
                                    f"{rng.randrange(10)}{rng.choice('ABCDEFGHIJ')}{rng.randrange(100):02d}",
                                    "SP", f"{rng.randrange(10**8):08d}")
            # One or two kinds of volume; a sealed load carries one to three seals a volume.
            d.volumes = []
            for k in range(rng.choice((1, 1, 2))):
                net = rng.randrange(2000, 90000)
                seals = [f"{nnf % 10**6:06d}{k + 1}{s + 1:02d}" for s in range(rng.randrange(1, 4))] \
                    if rng.random() < 0.3 else []
                d.volumes.append(Volume(rng.randrange(1, 12), rng.choice(("CAIXA", "FARDO", "PALLET")),
                                        net, net + rng.randrange(200, 3000), marca="CASA & COZINHA",
                                        nVol=f"{nnf}/{k + 1}", lacres=seals))
    interstate = id_dest == 2

    # Size: the document without items (plus what the protocol, the payment, the billing
    # and the additional texts will add), then items until the target is reached.
    overhead = len(render_nfe(d, "")) + (650 if wrapped else 0) + 450
    items_xml: list[str] = []
    size = overhead
    while size < target or not d.items:
        item = random_item(rng, interstate, nfe)
        d.items.append(item)
        text = render_item(d, len(d.items), item)
        items_xml.append(text)
        size += len(text)
    if nfe and d.modFrete == 0 and rng.random() < 0.5:
        # Freight charged on the invoice, spread over the items.
        freight = rng.randrange(1500, 12000)
        share = freight // len(d.items)
        for item in d.items:
            item.vFrete = share
        d.items[-1].vFrete += freight - share * len(d.items)
        items_xml = [render_item(d, n, it) for n, it in enumerate(d.items, 1)]
    if reform:
        # Sized without the reform's groups, so that the variant holds the same documents.
        d.reform = True
        items_xml = [render_item(d, n, it) for n, it in enumerate(d.items, 1)]

    vnf = d.vNF
    if nfe:
        d.indPag = 1
        if versao == "4.00" or rng.random() < 0.5:
            parts = rng.choice((1, 2, 3))
            base = vnf // parts
            d.nFat = str(nnf)
            d.duplicates = [Duplicate(f"{k + 1:03d}", (when + timedelta(days=30 * (k + 1))).date(),
                                      base + (vnf - base * parts if k == parts - 1 else 0))
                            for k in range(parts)]
        if versao == "4.00":
            d.payments = [Payment("15", vnf)]
        d.infCpl = (f"Pedido {rng.randrange(1000, 99999)}. Valor aproximado dos tributos "
                    "conforme Lei 12.741/2012. Mercadoria conferida na entrega.")
        d.obs_cont = [("Vendedor", rng.choice(("ANA", "BRUNO", "CARLA", "DIEGO")))]
        if rng.random() < 0.5:
            d.obs_cont.append(("Pedido", str(rng.randrange(10**5, 10**6))))
    else:
        choice = rng.random()
        if choice < 0.35:
            # Cash; layout 4.00 states the change in vTroco, 3.10 has no place for it.
            paid = -(-vnf // 500) * 500 if versao == "4.00" and rng.random() < 0.7 else vnf
            d.payments, d.vTroco = [Payment("01", paid)], paid - vnf
        elif choice < 0.65:
            d.payments = [Payment("03", vnf, card=True, card_cnpj=ACQUIRER,
                                  tBand=rng.choice(("01", "02", "06")), cAut=f"{rng.randrange(10**6):06d}")]
        elif choice < 0.85 or when < datetime(2020, 11, 16):
            d.payments = [Payment("04", vnf, card=True)]
        else:
            d.payments = [Payment("17", vnf)]
        d.infCpl = "Obrigado pela preferência! Trocas em até 30 dias com este cupom."
    return d, "".join(items_xml)


def document_text(d: Doc, items_xml: str, wrapped: bool) -> str:
    return render_proc(d, items_xml) if wrapped else render_nfe(d, items_xml)


def write_file(args: tuple[int, int, int, str, bool]) -> tuple[int, int]:
    """Writes file number index; returns its number of documents and its sum of vNF."""
    index, n_total, seed, outdir, reform = args
    rng = random.Random(f"talloraxml-corpus-{seed}-{index}")
    start = datetime(2017, 1, 2)
    span = (datetime(2024, 12, 28) - start).total_seconds()
    when = start + timedelta(seconds=int(span * index / n_total) + rng.randrange(3600))
    when = when.replace(hour=8 + rng.randrange(13))
    store = rng.randrange(len(STORES))
    target = int((10.6 + 37.4 * rng.random() ** 1.6) * 1024)
    wrapped = rng.random() < 0.7
    two = rng.random() < TWO_DOC_SHARE

    if two:
        target = max(5632, target // 2)
    signed = wrapped or rng.random() < 0.9
    d, items = build_doc(rng, 1000 + index, when, store, target, wrapped, signed, reform)
    docs = [(d, items)]
    if two:
        # A second document of the same store, a few minutes later, numbered apart.
        d2, items2 = build_doc(rng, 1000 + n_total + index, when + timedelta(minutes=7), store,
                               target, wrapped, signed, reform)
        docs.append((d2, items2))

    body = "\n".join(document_text(x, it, wrapped) for x, it in docs) + "\n"
    encoding = rng.random()
    if encoding < 0.02 and not wrapped:
        data = body.translate(ASCII).encode("ascii")                       # no declaration
    elif encoding < 0.04:
        data = (declaration("ISO-8859-1") + body).encode("latin-1")
    else:
        data = (declaration() + body).encode("utf-8")
    (Path(outdir) / file_name(d)).write_bytes(data)
    return len(docs), sum(x.vNF for x, _ in docs)


def main() -> int:
    ap = argparse.ArgumentParser(description="Writes a corpus of invoice files for the tally benchmark.")
    ap.add_argument("n", type=int, help="number of files")
    ap.add_argument("outdir", type=Path)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--reuse", action="store_true", help="keep a corpus already written for N and seed")
    ap.add_argument("--reform", action="store_true",
                    help="layout 4.00 documents carry the consumption-tax reform's groups")
    args = ap.parse_args()
    if args.n < 1:
        ap.error("N must be at least 1")
    args.outdir.mkdir(parents=True, exist_ok=True)
    manifest = args.outdir / "corpus.json"
    if args.reuse and manifest.exists():
        m = json.loads(manifest.read_text())
        if (m.get("generator"), m.get("seed"), m.get("files"), m.get("complete"), m.get("reform", False)) == \
                (GENERATOR_VERSION, args.seed, args.n, True, args.reform):
            print(f"{args.n} files, {m['documents']} documents, total vNF {m['total_vNF']} "
                  f"in {args.outdir} (kept)")
            return 0
    old = list(args.outdir.glob("*.xml"))
    if old and not manifest.exists():
        ap.error(f"{args.outdir} holds XML files that are not a corpus of this script")
    # Replacing a corpus: its files go first, so that the folder holds only the new one.
    # The manifest is written first, marked incomplete, so that a run that breaks off
    # leaves a folder that is known to be a corpus and is written again next time.
    for path in old:
        path.unlink()
    manifest.write_text(json.dumps({"generator": GENERATOR_VERSION, "seed": args.seed,
                                    "files": args.n, "complete": False, "reform": args.reform}) + "\n")

    work = [(i, args.n, args.seed, str(args.outdir), args.reform) for i in range(args.n)]
    if args.jobs > 1:
        with Pool(args.jobs) as pool:
            results = pool.map(write_file, work, chunksize=200)
    else:
        results = [write_file(w) for w in work]
    documents = sum(r[0] for r in results)
    total = sum(r[1] for r in results)
    manifest.write_text(json.dumps({
        "generator": GENERATOR_VERSION, "seed": args.seed, "files": args.n, "complete": True,
        "reform": args.reform,
        "documents": documents, "total_vNF": f"{total // 100}.{total % 100:02d}",
    }, indent=2) + "\n")
    print(f"{args.n} files, {documents} documents, total vNF {total // 100}.{total % 100:02d} in {args.outdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
