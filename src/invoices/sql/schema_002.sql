-- Invoice headers and lines, for every invoice family. Res2f: the family
-- (NULL purchase invoice, 1 petty-cash invoice, 2 unit petty-cash invoice,
-- 3 unit expense petty-cash invoice); store invoices tell their two modes
-- apart by NoeFactorID (1.842, 2.842). Res4f: the status (1 temporary, 4
-- final, 6 cancelled; store invoices 0 void to 4 document issued). Res1f:
-- procurement sub-unit code; Res3f: the invoice's delivery date; Res5f: who
-- registered it ("<user>_<name>"); DateSabt: its registration date.
CREATE TABLE tFactor (
    FactorSN            NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarID         NUMERIC(19,4),
    NoeFactorID         NUMERIC(19,4),
    FactorNO            VARCHAR(50),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    SaderKonandehID     NUMERIC(19,4),
    TahvilGirandehID    NUMERIC(19,4),
    GharardadID         NUMERIC(19,4),
    CurrencyID          NUMERIC(19,4),
    NerkhArz            NUMERIC(19,4),
    JameKol             NUMERIC(19,4),
    Takhfif             NUMERIC(19,4),
    Mablagh             NUMERIC(19,4),
    PrePayment          NUMERIC(19,4),
    darsadehazineh      NUMERIC(19,4) NOT NULL DEFAULT 0,
    TotalPrice          NUMERIC(19,4),
    Discount            NUMERIC(19,4),
    Price               NUMERIC(19,4),
    vDiscount           NUMERIC(19,4),
    Vat                 NUMERIC(19,4),
    SupplierPrice       NUMERIC(19,4),
    SupplierDisCount    NUMERIC(19,4),
    SupplierVat         NUMERIC(19,4),
    SupplierGrassPrice  NUMERIC(19,4),
    SanadId             NUMERIC(19,4),
    FundId              NUMERIC(19,4),
    Res1f               VARCHAR(100),
    Res2f               VARCHAR(100),
    Res3f               VARCHAR(100),
    Res4f               VARCHAR(100),
    Res5f               VARCHAR(100),
    DateSabt            VARCHAR(8) NOT NULL DEFAULT '',
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tFactor_Kelvandar ON tFactor (KelvandarID, Date);

-- SefareshHaID: the order line the invoice line was taken from. res2f: on
-- purchase lines the operations mode (1 one operation, 2 several), on unit
-- petty-cash lines a location code, on expense lines an expense detail;
-- Res4f: asset type; Res1f: full goods name; Res3f: technical
-- description; Res5f: notes. Row to DarkhasthaId: store invoices only.
CREATE TABLE tFactorHa (
    FactorHaSN          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorID            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    SefareshHaID        NUMERIC(19,4) REFERENCES tSefareshHa (SefareshHaSN),
    KalaID              NUMERIC(19,4),
    KalaName            VARCHAR(200),
    VahedeSanjeshID     NUMERIC(19,4),
    Tedad               NUMERIC(19,4),
    Fee                 NUMERIC(19,4),
    GheymateVahed       NUMERIC(19,4),
    NoeAmaliatID        NUMERIC(19,4),
    res2f               VARCHAR(100),
    Res4f               VARCHAR(100),
    Res1f               VARCHAR(500),
    Res3f               VARCHAR(500),
    Res5f               VARCHAR(500),
    Row                 INTEGER,
    DisCount            NUMERIC(19,4),
    vDisCount           NUMERIC(19,4),
    Vat                 NUMERIC(19,4),
    SupplierPrice       NUMERIC(19,4),
    GharardadHaId       NUMERIC(19,4),
    DarkhasthaId        NUMERIC(19,4),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tFactorHa_Factor ON tFactorHa (FactorID);
CREATE INDEX ix_tFactorHa_SefareshHa ON tFactorHa (SefareshHaID);
