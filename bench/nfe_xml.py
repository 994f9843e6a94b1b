"""Builds the XML text of NF-e (model 55) and NFC-e (model 65) documents.

Shared by make_demo.py (the hand-picked demo folder) and gen_corpus.py (the benchmark
corpus). Layouts 2.00, 3.10 and 4.00 of the national layout are written with the tags
and the tag order of each layout, compact on one line as issuers' systems write them.

Money is held in integer cents, quantities in ten-thousandths and rates in hundredths of
a percent, so that every total is exact: an item's vProd is its quantity times its unit
price, and the document's vNF is the sum of vProd minus vDesc plus vFrete, vSeg and
vOutro (no IPI, no ICMS tax substitution charged on the document).
"""

from __future__ import annotations

import base64
import hashlib
from dataclasses import dataclass, field
from datetime import date, datetime, timedelta

NFE_NS = "http://www.portalfiscal.inf.br/nfe"
DSIG_NS = "http://www.w3.org/2000/09/xmldsig#"


# ---------------------------------------------------------------------------
# Numbers, check digits and text


def money(cents: int) -> str:
    """Cents as a layout amount with two decimals and a point (1234.50)."""
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


def brl(cents: int) -> str:
    """Cents as a Brazilian amount (1.234,50), for free texts of the document."""
    whole = f"{cents // 100:,}".replace(",", ".")
    return f"{whole},{cents % 100:02d}"


def dec4(tenk: int) -> str:
    """Ten-thousandths with four decimals (2.5000)."""
    return f"{tenk // 10000}.{tenk % 10000:04d}"


def rate(hundredths: int, decimals: int) -> str:
    """A percentage held in hundredths of a percent (1800 = 18%), with 2 or 4 decimals."""
    text = f"{hundredths // 100}.{hundredths % 100:02d}"
    return text + "00" if decimals == 4 else text


def pct(base_cents: int, hundredths: int) -> int:
    """base * rate / 100, rounded half up to a cent (both non-negative)."""
    return (base_cents * hundredths + 5000) // 10000


def mod11_key_dv(digits43: str) -> int:
    """Check digit of an access key: weights 2..9 from the right, modulo 11."""
    total, weight = 0, 2
    for ch in reversed(digits43):
        total += int(ch) * weight
        weight = 2 if weight == 9 else weight + 1
    rest = total % 11
    return 0 if rest < 2 else 11 - rest


def _dv_cnpj_cpf(digits: str, weights: list[int]) -> int:
    rest = sum(int(d) * w for d, w in zip(digits, weights)) % 11
    return 0 if rest < 2 else 11 - rest


def cnpj(base12: str) -> str:
    """A CNPJ from its first 12 digits (root and branch), with both check digits."""
    w1 = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
    d1 = _dv_cnpj_cpf(base12, w1)
    d2 = _dv_cnpj_cpf(base12 + str(d1), [6] + w1)
    return f"{base12}{d1}{d2}"


def cpf(base9: str) -> str:
    """A CPF from its first 9 digits, with both check digits."""
    d1 = _dv_cnpj_cpf(base9, list(range(10, 1, -1)))
    d2 = _dv_cnpj_cpf(base9 + str(d1), list(range(11, 1, -1)))
    return f"{base9}{d1}{d2}"


def ean13(base12: str) -> str:
    """An EAN-13 barcode from its first 12 digits, with its check digit."""
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(base12))
    return base12 + str((10 - total % 10) % 10)


def esc(text: str) -> str:
    """Text content as issuers' systems escape it: the five XML characters."""
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&#39;"))


def fake_b64(seed: str, nbytes: int, prefix: bytes = b"") -> str:
    """Made-up Base64 of a fixed length, the same for the same seed."""
    raw = prefix + hashlib.shake_256(seed.encode()).digest(nbytes - len(prefix))
    return base64.b64encode(raw).decode("ascii")


# ---------------------------------------------------------------------------
# The document


@dataclass
class Address:
    xLgr: str
    nro: str
    xBairro: str
    cMun: int
    xMun: str
    UF: str
    CEP: str
    xCpl: str = ""
    fone: str = ""


@dataclass
class Party:
    """Issuer or recipient. doc is a CNPJ (14 digits) or a CPF (11 digits)."""
    doc: str
    xNome: str = ""
    ender: Address | None = None
    IE: str = ""
    xFant: str = ""
    CRT: int = 3            # issuer only: 1 Simples Nacional, 3 regime normal
    indIEDest: int = 9      # recipient only, layout 3.10 and later
    email: str = ""


@dataclass
class Item:
    cProd: str
    xProd: str
    NCM: str
    CFOP: str
    uCom: str
    qCom: int               # ten-thousandths
    vUnCom: int             # cents
    cEAN: str = ""          # empty: SEM GTIN in 4.00, an empty tag before
    CEST: str = ""
    vDesc: int = 0
    vFrete: int = 0
    vSeg: int = 0
    vOutro: int = 0
    icms: str = "00"        # 00, 20 (not used), 60, SN102, SN500
    pICMS: int = 1800       # hundredths of a percent
    pTrib: int = 3145       # approximate tax burden shown to the consumer
    infAdProd: str = ""

    @property
    def vProd(self) -> int:
        return (self.qCom * self.vUnCom + 5000) // 10000

    @property
    def vICMSBase(self) -> int:
        if self.icms != "00":
            return 0
        return self.vProd - self.vDesc + self.vFrete + self.vSeg + self.vOutro

    @property
    def vICMS(self) -> int:
        return pct(self.vICMSBase, self.pICMS)

    @property
    def vPISBase(self) -> int:
        return self.vProd - self.vDesc


@dataclass
class Payment:
    tPag: str               # 01 cash, 03 credit card, 04 debit card, 15 bank slip, 17 PIX
    vPag: int
    card: bool = False
    tBand: str = "01"
    cAut: str = ""
    card_cnpj: str = ""


@dataclass
class Duplicate:
    nDup: str
    dVenc: date
    vDup: int


@dataclass
class Volume:
    qVol: int
    esp: str
    pesoL: int              # grams
    pesoB: int              # grams
    marca: str = ""
    nVol: str = ""
    lacres: list[str] = field(default_factory=list)   # seal numbers


@dataclass
class Vehicle:
    placa: str
    UF: str
    RNTC: str = ""


@dataclass
class Carrier:
    doc: str
    xNome: str
    IE: str
    xEnder: str
    xMun: str
    UF: str


@dataclass
class Doc:
    versao: str             # "2.00", "3.10" or "4.00"
    mod: int                # 55 or 65
    cUF: int
    serie: int
    nNF: int
    cNF: int
    dhEmi: datetime
    emit: Party
    items: list[Item]
    cMunFG: int
    dest: Party | None = None
    natOp: str = "VENDA DE MERCADORIA"
    tpEmis: int = 1
    tpAmb: int = 1
    indPag: int = 0         # layouts before 4.00: 0 cash, 1 on credit
    idDest: int = 1
    indFinal: int = 1
    indPres: int = 1
    dhSaiEnt: datetime | None = None
    dhCont: datetime | None = None
    xJust: str = ""
    verProc: str = "PDV 5.2.14"
    modFrete: int = 9
    carrier: Carrier | None = None
    vehicle: Vehicle | None = None
    volumes: list[Volume] = field(default_factory=list)
    nFat: str = ""
    duplicates: list[Duplicate] = field(default_factory=list)
    payments: list[Payment] = field(default_factory=list)
    vTroco: int = 0
    infAdFisco: str = ""
    infCpl: str = ""
    obs_cont: list[tuple[str, str]] = field(default_factory=list)   # (xCampo, xTexto)
    resp_tec: bool = True   # infRespTec, layout 4.00
    signed: bool = True
    # Authorization protocol (used when the document is wrapped in nfeProc).
    nProt: str = ""
    dhRecbto: datetime | None = None
    verAplic: str = "SP_NFE_PL009_V4"
    # The consumption-tax reform's groups (layout 4.00): IS and IBSCBS in every item,
    # ISTot, IBSCBSTot and vNFTot in the totals.
    reform: bool = False

    # -- derived values ------------------------------------------------------

    @property
    def key(self) -> str:
        aamm = self.dhEmi.strftime("%y%m")
        body = (f"{self.cUF:02d}{aamm}{self.emit.doc:>014}{self.mod:02d}{self.serie:03d}"
                f"{self.nNF:09d}{self.tpEmis}{self.cNF:08d}")
        assert len(body) == 43, body
        return body + str(mod11_key_dv(body))

    def total(self, name: str) -> int:
        return sum(getattr(it, name) for it in self.items)

    @property
    def vNF(self) -> int:
        return (self.total("vProd") - self.total("vDesc") + self.total("vFrete")
                + self.total("vSeg") + self.total("vOutro"))

    @property
    def v(self) -> float:
        return float(self.versao)


# ---------------------------------------------------------------------------
# Rendering


def _dh(d: Doc, when: datetime) -> str:
    """Date and time of layouts 3.10 and 4.00, Brasília time (-03:00)."""
    return when.strftime("%Y-%m-%dT%H:%M:%S") + "-03:00"


def _ender(tag: str, a: Address) -> str:
    x = [f"<{tag}><xLgr>{esc(a.xLgr)}</xLgr><nro>{esc(a.nro)}</nro>"]
    if a.xCpl:
        x.append(f"<xCpl>{esc(a.xCpl)}</xCpl>")
    x.append(f"<xBairro>{esc(a.xBairro)}</xBairro><cMun>{a.cMun}</cMun><xMun>{esc(a.xMun)}</xMun>"
             f"<UF>{a.UF}</UF><CEP>{a.CEP}</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>")
    if a.fone:
        x.append(f"<fone>{a.fone}</fone>")
    x.append(f"</{tag}>")
    return "".join(x)


def _doc_tag(doc: str) -> str:
    return f"<CNPJ>{doc}</CNPJ>" if len(doc) == 14 else f"<CPF>{doc}</CPF>"


def render_ide(d: Doc) -> str:
    v = d.v
    x = [f"<ide><cUF>{d.cUF}</cUF><cNF>{d.cNF:08d}</cNF><natOp>{esc(d.natOp)}</natOp>"]
    if v < 4.0:
        x.append(f"<indPag>{d.indPag}</indPag>")
    x.append(f"<mod>{d.mod}</mod><serie>{d.serie}</serie><nNF>{d.nNF}</nNF>")
    if v < 3.0:
        x.append(f"<dEmi>{d.dhEmi:%Y-%m-%d}</dEmi>")
        if d.dhSaiEnt:
            x.append(f"<dSaiEnt>{d.dhSaiEnt:%Y-%m-%d}</dSaiEnt><hSaiEnt>{d.dhSaiEnt:%H:%M:%S}</hSaiEnt>")
    else:
        x.append(f"<dhEmi>{_dh(d, d.dhEmi)}</dhEmi>")
        if d.dhSaiEnt:
            x.append(f"<dhSaiEnt>{_dh(d, d.dhSaiEnt)}</dhSaiEnt>")
    x.append("<tpNF>1</tpNF>")
    if v >= 3.0:
        x.append(f"<idDest>{d.idDest}</idDest>")
    x.append(f"<cMunFG>{d.cMunFG}</cMunFG><tpImp>{4 if d.mod == 65 else 1}</tpImp>"
             f"<tpEmis>{d.tpEmis}</tpEmis><cDV>{d.key[-1]}</cDV><tpAmb>{d.tpAmb}</tpAmb>"
             "<finNFe>1</finNFe>")
    if v >= 3.0:
        x.append(f"<indFinal>{d.indFinal}</indFinal><indPres>{d.indPres}</indPres>")
    x.append(f"<procEmi>0</procEmi><verProc>{esc(d.verProc)}</verProc>")
    if d.dhCont:
        x.append(f"<dhCont>{_dh(d, d.dhCont)}</dhCont><xJust>{esc(d.xJust)}</xJust>")
    x.append("</ide>")
    return "".join(x)


def render_emit(d: Doc) -> str:
    e = d.emit
    x = [f"<emit>{_doc_tag(e.doc)}<xNome>{esc(e.xNome)}</xNome>"]
    if e.xFant:
        x.append(f"<xFant>{esc(e.xFant)}</xFant>")
    x.append(_ender("enderEmit", e.ender))
    x.append(f"<IE>{e.IE}</IE><CRT>{e.CRT}</CRT></emit>")
    return "".join(x)


def render_dest(d: Doc) -> str:
    p = d.dest
    if p is None:
        return ""
    x = [f"<dest>{_doc_tag(p.doc)}"]
    if p.xNome:
        x.append(f"<xNome>{esc(p.xNome)}</xNome>")
    if p.ender:
        x.append(_ender("enderDest", p.ender))
    if d.v >= 3.0:
        x.append(f"<indIEDest>{p.indIEDest}</indIEDest>")
        if p.IE:
            x.append(f"<IE>{p.IE}</IE>")
    elif p.ender:
        x.append(f"<IE>{p.IE}</IE>")      # required in 2.00, empty for a person
    if p.email:
        x.append(f"<email>{esc(p.email)}</email>")
    x.append("</dest>")
    return "".join(x)


def render_item(d: Doc, n: int, it: Item) -> str:
    v = d.v
    ean = it.cEAN or ("SEM GTIN" if v >= 4.0 else "")
    x = [f'<det nItem="{n}"><prod><cProd>{esc(it.cProd)}</cProd><cEAN>{ean}</cEAN>'
         f"<xProd>{esc(it.xProd)}</xProd><NCM>{it.NCM}</NCM>"]
    if it.CEST and v >= 3.0:
        x.append(f"<CEST>{it.CEST}</CEST>")
    vun = f"{it.vUnCom // 100}.{it.vUnCom % 100:02d}" + ("00000000" if v >= 3.0 else "")
    qty = dec4(it.qCom)
    x.append(f"<CFOP>{it.CFOP}</CFOP><uCom>{it.uCom}</uCom><qCom>{qty}</qCom>"
             f"<vUnCom>{vun}</vUnCom><vProd>{money(it.vProd)}</vProd><cEANTrib>{ean}</cEANTrib>"
             f"<uTrib>{it.uCom}</uTrib><qTrib>{qty}</qTrib><vUnTrib>{vun}</vUnTrib>")
    for tag in ("vFrete", "vSeg", "vDesc", "vOutro"):
        value = getattr(it, tag)
        if value:
            x.append(f"<{tag}>{money(value)}</{tag}>")
    x.append("<indTot>1</indTot></prod><imposto>")
    if v >= 3.0:
        x.append(f"<vTotTrib>{money(pct(it.vPISBase, it.pTrib))}</vTotTrib>")
    p4 = 4 if v >= 3.0 else 2
    if it.icms == "00":
        x.append(f"<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
                 f"<vBC>{money(it.vICMSBase)}</vBC><pICMS>{rate(it.pICMS, p4)}</pICMS>"
                 f"<vICMS>{money(it.vICMS)}</vICMS></ICMS00></ICMS>")
    elif it.icms == "60":
        ret = "<vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>" if v < 4.0 else ""
        x.append(f"<ICMS><ICMS60><orig>0</orig><CST>60</CST>{ret}</ICMS60></ICMS>")
    else:
        csosn = it.icms[2:]
        x.append(f"<ICMS><ICMSSN{csosn}><orig>0</orig><CSOSN>{csosn}</CSOSN></ICMSSN{csosn}></ICMS>")
    if d.emit.CRT == 3:
        base = money(it.vPISBase)
        x.append(f"<PIS><PISAliq><CST>01</CST><vBC>{base}</vBC><pPIS>{rate(165, p4)}</pPIS>"
                 f"<vPIS>{money(pct(it.vPISBase, 165))}</vPIS></PISAliq></PIS>"
                 f"<COFINS><COFINSAliq><CST>01</CST><vBC>{base}</vBC><pCOFINS>{rate(760, p4)}</pCOFINS>"
                 f"<vCOFINS>{money(pct(it.vPISBase, 760))}</vCOFINS></COFINSAliq></COFINS>")
    else:
        z = rate(0, p4)
        x.append(f"<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>{z}</pPIS><vPIS>0.00</vPIS>"
                 f"</PISOutr></PIS><COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC>"
                 f"<pCOFINS>{z}</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>")
    if d.reform and v >= 4.0:
        x.append(render_reform_item(it))
    x.append("</imposto>")
    if it.infAdProd:
        x.append(f"<infAdProd>{esc(it.infAdProd)}</infAdProd>")
    x.append("</det>")
    return "".join(x)


# The reform's rates in hundredths of a percent (IBS of the state and of the municipality,
# CBS) and the selective tax on drinks (cProd 2002 and 2004, soft drinks and beer).
IBS_UF, IBS_MUN, CBS = 10, 0, 90
IS_RATE, IS_GOODS = 1000, ("2002", "2004")


def reform_taxes(it: Item) -> dict[str, int]:
    """The item's IS, IBS and CBS, in cents."""
    base = it.vPISBase
    vis = pct(base, IS_RATE) if it.cProd in IS_GOODS else 0
    return {"vBC": base, "vIS": vis, "vIBSUF": pct(base, IBS_UF), "vIBSMun": pct(base, IBS_MUN),
            "vCBS": pct(base, CBS)}


def render_reform_item(it: Item) -> str:
    """IS (for the drinks) and IBSCBS with the taxation by rate of one item."""
    t = reform_taxes(it)
    x = []
    if t["vIS"]:
        x.append(f"<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>{money(t['vBC'])}</vBCIS>"
                 f"<pIS>{rate(IS_RATE, 4)}</pIS><vIS>{money(t['vIS'])}</vIS></IS>")
    x.append(f"<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>{money(t['vBC'])}</vBC>"
             f"<gIBSUF><pIBSUF>{rate(IBS_UF, 4)}</pIBSUF><vIBSUF>{money(t['vIBSUF'])}</vIBSUF></gIBSUF>"
             f"<gIBSMun><pIBSMun>{rate(IBS_MUN, 4)}</pIBSMun><vIBSMun>{money(t['vIBSMun'])}</vIBSMun></gIBSMun>"
             f"<vIBS>{money(t['vIBSUF'] + t['vIBSMun'])}</vIBS>"
             f"<gCBS><pCBS>{rate(CBS, 4)}</pCBS><vCBS>{money(t['vCBS'])}</vCBS></gCBS></gIBSCBS></IBSCBS>")
    return "".join(x)


def render_reform_total(d: Doc) -> str:
    t = {k: sum(reform_taxes(it)[k] for it in d.items) for k in ("vBC", "vIS", "vIBSUF", "vIBSMun", "vCBS")}
    vibs = t["vIBSUF"] + t["vIBSMun"]
    zero = money(0)
    return (f"<ISTot><vIS>{money(t['vIS'])}</vIS></ISTot><IBSCBSTot><vBCIBSCBS>{money(t['vBC'])}</vBCIBSCBS>"
            f"<gIBS><gIBSUF><vDif>{zero}</vDif><vDevTrib>{zero}</vDevTrib><vIBSUF>{money(t['vIBSUF'])}</vIBSUF>"
            f"</gIBSUF><gIBSMun><vDif>{zero}</vDif><vDevTrib>{zero}</vDevTrib><vIBSMun>{money(t['vIBSMun'])}"
            f"</vIBSMun></gIBSMun><vIBS>{money(vibs)}</vIBS><vCredPres>{zero}</vCredPres>"
            f"<vCredPresCondSus>{zero}</vCredPresCondSus></gIBS><gCBS><vDif>{zero}</vDif>"
            f"<vDevTrib>{zero}</vDevTrib><vCBS>{money(t['vCBS'])}</vCBS><vCredPres>{zero}</vCredPres>"
            f"<vCredPresCondSus>{zero}</vCredPresCondSus></gCBS></IBSCBSTot>"
            f"<vNFTot>{money(d.vNF + t['vIS'] + vibs + t['vCBS'])}</vNFTot>")


def icms_totals(d: Doc) -> dict[str, int]:
    """The ICMSTot values, in cents."""
    pis_cofins = d.emit.CRT == 3
    return {
        "vBC": d.total("vICMSBase"),
        "vICMS": d.total("vICMS"),
        "vProd": d.total("vProd"),
        "vFrete": d.total("vFrete"),
        "vSeg": d.total("vSeg"),
        "vDesc": d.total("vDesc"),
        "vPIS": sum(pct(it.vPISBase, 165) for it in d.items) if pis_cofins else 0,
        "vCOFINS": sum(pct(it.vPISBase, 760) for it in d.items) if pis_cofins else 0,
        "vOutro": d.total("vOutro"),
        "vNF": d.vNF,
        "vTotTrib": sum(pct(it.vPISBase, it.pTrib) for it in d.items),
    }


def render_total(d: Doc) -> str:
    t = icms_totals(d)
    if d.v >= 4.0:
        order = ["vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet",
                 "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS",
                 "vCOFINS", "vOutro", "vNF", "vTotTrib"]
    elif d.v >= 3.0:
        order = ["vBC", "vICMS", "vICMSDeson", "vBCST", "vST", "vProd", "vFrete", "vSeg",
                 "vDesc", "vII", "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF", "vTotTrib"]
    else:
        order = ["vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII",
                 "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF"]
    body = "".join(f"<{tag}>{money(t.get(tag, 0))}</{tag}>" for tag in order)
    reform = render_reform_total(d) if d.reform and d.v >= 4.0 else ""
    return f"<total><ICMSTot>{body}</ICMSTot>{reform}</total>"


def render_transp(d: Doc) -> str:
    x = [f"<transp><modFrete>{d.modFrete}</modFrete>"]
    c = d.carrier
    if c:
        x.append(f"<transporta>{_doc_tag(c.doc)}<xNome>{esc(c.xNome)}</xNome><IE>{c.IE}</IE>"
                 f"<xEnder>{esc(c.xEnder)}</xEnder><xMun>{esc(c.xMun)}</xMun><UF>{c.UF}</UF>"
                 "</transporta>")
    if d.vehicle:
        v = d.vehicle
        x.append(f"<veicTransp><placa>{v.placa}</placa><UF>{v.UF}</UF>"
                 + (f"<RNTC>{v.RNTC}</RNTC>" if v.RNTC else "") + "</veicTransp>")
    for vol in d.volumes:
        x.append(f"<vol><qVol>{vol.qVol}</qVol><esp>{esc(vol.esp)}</esp>"
                 + (f"<marca>{esc(vol.marca)}</marca>" if vol.marca else "")
                 + (f"<nVol>{esc(vol.nVol)}</nVol>" if vol.nVol else "")
                 + f"<pesoL>{vol.pesoL // 1000}.{vol.pesoL % 1000:03d}</pesoL>"
                 f"<pesoB>{vol.pesoB // 1000}.{vol.pesoB % 1000:03d}</pesoB>"
                 + "".join(f"<lacres><nLacre>{esc(n)}</nLacre></lacres>" for n in vol.lacres)
                 + "</vol>")
    x.append("</transp>")
    return "".join(x)


def render_cobr(d: Doc) -> str:
    if not d.nFat and not d.duplicates:
        return ""
    x = ["<cobr>"]
    if d.nFat:
        x.append(f"<fat><nFat>{esc(d.nFat)}</nFat><vOrig>{money(d.vNF)}</vOrig>")
        if d.v >= 4.0:
            x.append("<vDesc>0.00</vDesc>")
        x.append(f"<vLiq>{money(d.vNF)}</vLiq></fat>")
    for dup in d.duplicates:
        x.append(f"<dup><nDup>{esc(dup.nDup)}</nDup><dVenc>{dup.dVenc:%Y-%m-%d}</dVenc>"
                 f"<vDup>{money(dup.vDup)}</vDup></dup>")
    x.append("</cobr>")
    return "".join(x)


def _card(d: Doc, p: Payment) -> str:
    if not p.card:
        return ""
    if not p.card_cnpj:
        return "<card><tpIntegra>2</tpIntegra></card>"
    return (f"<card><tpIntegra>1</tpIntegra><CNPJ>{p.card_cnpj}</CNPJ><tBand>{p.tBand}</tBand>"
            f"<cAut>{p.cAut}</cAut></card>")


def render_pag(d: Doc) -> str:
    if not d.payments:
        return ""
    if d.v >= 4.0:
        x = ["<pag>"]
        for p in d.payments:
            x.append(f"<detPag><tPag>{p.tPag}</tPag><vPag>{money(p.vPag)}</vPag>{_card(d, p)}</detPag>")
        if d.vTroco:
            x.append(f"<vTroco>{money(d.vTroco)}</vTroco>")
        x.append("</pag>")
        return "".join(x)
    if d.v >= 3.0:
        # Layout 3.10: one pag group per means of payment, NFC-e only.
        return "".join(f"<pag><tPag>{p.tPag}</tPag><vPag>{money(p.vPag)}</vPag>{_card(d, p)}</pag>"
                       for p in d.payments)
    return ""


def render_infadic(d: Doc) -> str:
    if not d.infAdFisco and not d.infCpl and not d.obs_cont:
        return ""
    x = ["<infAdic>"]
    if d.infAdFisco:
        x.append(f"<infAdFisco>{esc(d.infAdFisco)}</infAdFisco>")
    if d.infCpl:
        x.append(f"<infCpl>{esc(d.infCpl)}</infCpl>")
    for campo, texto in d.obs_cont:
        x.append(f'<obsCont xCampo="{esc(campo)}"><xTexto>{esc(texto)}</xTexto></obsCont>')
    x.append("</infAdic>")
    return "".join(x)


RESP_TEC = ("<infRespTec><CNPJ>" + cnpj("087654320001") + "</CNPJ><xContato>SUPORTE FISCAL</xContato>"
            "<email>fiscal@sistemaspdv.com.br</email><fone>1133224455</fone></infRespTec>")


def render_infnfe(d: Doc, items_xml: str | None = None) -> str:
    """The infNFe element. items_xml may be given when the caller has already rendered
    the items (the corpus generator sizes documents by their items)."""
    if items_xml is None:
        items_xml = "".join(render_item(d, n, it) for n, it in enumerate(d.items, 1))
    parts = [f'<infNFe Id="NFe{d.key}" versao="{d.versao}">', render_ide(d), render_emit(d),
             render_dest(d), items_xml, render_total(d), render_transp(d), render_cobr(d),
             render_pag(d), render_infadic(d)]
    if d.v >= 4.0 and d.resp_tec:
        parts.append(RESP_TEC)
    parts.append("</infNFe>")
    return "".join(parts)


QR_URL = "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx"
URL_CHAVE = "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"


def render_supl(d: Doc) -> str:
    """infNFeSupl of an NFC-e: the QR code text (and from 4.00 the query address)."""
    if d.mod != 65:
        return ""
    h = hashlib.sha1(("csc" + d.key).encode()).hexdigest().upper()
    if d.v >= 4.0:
        if d.tpEmis == 9:
            qr = f"{QR_URL}?p={d.key}|2|{d.tpAmb}|{d.dhEmi.day:02d}|{money(d.vNF)}|" \
                 f"{fake_b64(d.key + 'dig', 20).encode().hex()}|1|{h}"
        else:
            qr = f"{QR_URL}?p={d.key}|2|{d.tpAmb}|1|{h}"
        return (f"<infNFeSupl><qrCode><![CDATA[{qr}]]></qrCode>"
                f"<urlChave>{URL_CHAVE}</urlChave></infNFeSupl>")
    dest = f"&cDest={d.dest.doc}" if d.dest else ""
    dh = _dh(d, d.dhEmi).encode().hex()
    dig = fake_b64(d.key + "dig", 20).encode().hex()
    vicms = money(icms_totals(d)["vICMS"])
    qr = (f"{QR_URL}?chNFe={d.key}&nVersao=100&tpAmb={d.tpAmb}{dest}&dhEmi={dh}"
          f"&vNF={money(d.vNF)}&vICMS={vicms}&digVal={dig}&cIdToken=000001&cHashQRCode={h}")
    return f"<infNFeSupl><qrCode><![CDATA[{qr}]]></qrCode></infNFeSupl>"


def render_signature(key: str) -> str:
    """An enveloped XML signature with made-up digest, value and certificate."""
    return (f'<Signature xmlns="{DSIG_NS}"><SignedInfo>'
            '<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
            f'<SignatureMethod Algorithm="{DSIG_NS}rsa-sha1"/><Reference URI="#NFe{key}">'
            f'<Transforms><Transform Algorithm="{DSIG_NS}enveloped-signature"/>'
            '<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
            f'<DigestMethod Algorithm="{DSIG_NS}sha1"/><DigestValue>{fake_b64(key + "dig", 20)}'
            f'</DigestValue></Reference></SignedInfo><SignatureValue>{fake_b64(key + "sig", 256)}'
            f'</SignatureValue><KeyInfo><X509Data><X509Certificate>'
            f'{fake_b64(key[6:20] + "cert", 1590, bytes([0x30, 0x82, 0x06, 0x32]))}'
            '</X509Certificate></X509Data></KeyInfo></Signature>')


def render_nfe(d: Doc, items_xml: str | None = None) -> str:
    """The NFe element: infNFe, infNFeSupl for an NFC-e, and the signature."""
    sig = render_signature(d.key) if d.signed else ""
    return f'<NFe xmlns="{NFE_NS}">{render_infnfe(d, items_xml)}{render_supl(d)}{sig}</NFe>'


def render_prot(d: Doc) -> str:
    rec = d.dhRecbto or (d.dhEmi + timedelta(seconds=3))
    dh = rec.strftime("%Y-%m-%dT%H:%M:%S") + ("-03:00" if d.v >= 3.0 else "")
    nprot = d.nProt or f"1{d.cUF}{d.dhEmi:%y}{d.nNF % 10**10:010d}"
    word = "NFC-e" if d.mod == 65 else "NF-e"
    return (f'<protNFe versao="{d.versao}"><infProt Id="ID{nprot}"><tpAmb>{d.tpAmb}</tpAmb>'
            f"<verAplic>{d.verAplic}</verAplic><chNFe>{d.key}</chNFe><dhRecbto>{dh}</dhRecbto>"
            f"<nProt>{nprot}</nProt><digVal>{fake_b64(d.key + 'dig', 20)}</digVal>"
            f"<cStat>100</cStat><xMotivo>Autorizado o uso da {word}</xMotivo></infProt></protNFe>")


def render_proc(d: Doc, items_xml: str | None = None) -> str:
    """The document wrapped with its authorization protocol."""
    return (f'<nfeProc versao="{d.versao}" xmlns="{NFE_NS}">{render_nfe(d, items_xml)}'
            f"{render_prot(d)}</nfeProc>")


def declaration(encoding: str = "UTF-8") -> str:
    return f'<?xml version="1.0" encoding="{encoding}"?>'


def file_name(d: Doc) -> str:
    return f"{d.key}-nfe.xml"
