-- Approved price lists: the list header (shared with the production
-- contracts), its goods rows, its stores, the scopes, the approval stages,
-- who acts at each stage, the referral history and the amendment permits.
-- The local lists of a unit and the commercial contracts keep tables of
-- their own.

-- Scopes of a list. 1.101 is the national scope ("مصوبه ملي").
CREATE TABLE tlimit (
    LimitId         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    LimitDesc       VARCHAR(100) NOT NULL
);

-- Approval stages, in ascending Code; the one stage with EndStatus 1 is the
-- last, where a list is made final.
CREATE TABLE Status (
    StatusId        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Code            INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL,
    EndStatus       SMALLINT NOT NULL DEFAULT 0 CHECK (EndStatus IN (0, 1)),
    IUserID         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserID         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_Status_End ON Status (EndStatus) WHERE EndStatus = 1;

-- The users who act at a stage.
CREATE TABLE StatusChanges (
    StatusChangesId NUMERIC(19,4) NOT NULL PRIMARY KEY,
    StatusId        NUMERIC(19,4) NOT NULL REFERENCES Status (StatusId),
    Userid          INTEGER NOT NULL,
    IUserID         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserID         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT '',
    UNIQUE (StatusId, Userid)
);

-- A list header. Vaziyat of a price list: 1 temporary, 2 final; of a
-- production contract: 1 open, 2 void, 3 terminated, 4 closed.
-- IsProduction: 1 marks a production contract (its screen writes it); every
-- price-list screen, procedure, view and print takes only rows with 0, while
-- the numbering of the lists counts every row.
-- GharardadNO: a list's number, from the year series of its AzDate at its
-- first save (yy100000, yy100001, ...); it stays when AzDate moves.
-- JameKol, Takhfif, Mablagh: the production contracts' amounts.
CREATE TABLE tGharardad (
    GharardadSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadNO     BIGINT NOT NULL DEFAULT 0,
    Sharh           VARCHAR(250),
    NoeGharardadID  NUMERIC(19,4) REFERENCES tNoeGharardad (NoeGharardadSN),
    TarafeGharardadID NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    AzDate          VARCHAR(8) NOT NULL DEFAULT '',
    TaDate          VARCHAR(8) NOT NULL DEFAULT '',
    LimitId         NUMERIC(19,4) REFERENCES tlimit (LimitId),
    StatusId        NUMERIC(19,4) REFERENCES Status (StatusId),
    Vaziyat         SMALLINT NOT NULL DEFAULT 1,
    KelvandarID     NUMERIC(19,4) REFERENCES tKelvandar (KelvandarSN),
    MinPrice        NUMERIC(19,4),
    DaysTasvieh     INTEGER NOT NULL DEFAULT 0,
    HireAmount      NUMERIC(19,4) NOT NULL DEFAULT 0,
    ParentId        NUMERIC(19,4) REFERENCES tGharardad (GharardadSN),
    Version         INTEGER NOT NULL DEFAULT 1,
    JameKol         NUMERIC(19,4),
    Takhfif         NUMERIC(19,4),
    Mablagh         NUMERIC(19,4),
    IsProduction    SMALLINT NOT NULL DEFAULT 0 CHECK (IsProduction IN (0, 1)),
    res1f           VARCHAR(100),
    res2f           VARCHAR(100),
    res3f           VARCHAR(100),
    res4f           VARCHAR(100),
    res5f           VARCHAR(100),
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_tGharardad_No ON tGharardad (GharardadNO) WHERE GharardadNO > 0;
CREATE INDEX ix_tGharardad_Supplier ON tGharardad (TarafeGharardadID, AzDate);
-- A list has at most one direct amendment.
CREATE UNIQUE INDEX ux_tGharardad_Parent ON tGharardad (ParentId) WHERE ParentId IS NOT NULL;

-- The lock of each year's series of list numbers.
CREATE TABLE tGharardadNumberBase (
    Base            BIGINT NOT NULL PRIMARY KEY,
    Uses            INTEGER NOT NULL DEFAULT 0
);

-- The goods of a list; Vazn, Taghrib and Ojrat are the production
-- contracts'.
CREATE TABLE tGharardadHa (
    GharardadHaSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadId     NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN),
    KalaID          NUMERIC(19,4),
    Tedad           NUMERIC(19,4),
    Price           NUMERIC(19,4) NOT NULL DEFAULT 0,
    PricePercent    NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (PricePercent BETWEEN 0 AND 100),
    Discount        NUMERIC(19,4) NOT NULL DEFAULT 0,
    DiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    vDisPercent     SMALLINT NOT NULL DEFAULT 0 CHECK (vDisPercent IN (0, 1)),
    Vat             NUMERIC(19,4) NOT NULL DEFAULT 0,
    VatPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (VatPercent BETWEEN 0 AND 100),
    AdsPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (AdsPercent BETWEEN 0 AND 100),
    KasrPercent     NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (KasrPercent BETWEEN 0 AND 100),
    SalePrice       NUMERIC(19,4) NOT NULL DEFAULT 0,
    SaleDiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (SaleDiscountPercent BETWEEN 0 AND 100),
    Vazn            NUMERIC(19,4),
    Taghrib         NUMERIC(19,4),
    Ojrat           NUMERIC(19,4),
    res1f           VARCHAR(100),
    res2f           VARCHAR(100),
    res3f           VARCHAR(100),
    res4f           VARCHAR(100),
    res5f           VARCHAR(100),
    iUserid         INTEGER,
    idate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tGharardadHa_List ON tGharardadHa (GharardadId);
CREATE INDEX ix_tGharardadHa_Kala ON tGharardadHa (KalaID);

-- The stores a list applies to.
CREATE TABLE tGharardadKelvandar (
    GharardadKelvandarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarID     NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    GharardadID     NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN),
    UNIQUE (GharardadID, KelvandarID)
);

-- The referral history of a list: each send, move and making final.
CREATE TABLE Cycle (
    CycleId         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadID     NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN),
    StatusId        NUMERIC(19,4) REFERENCES Status (StatusId),
    UserId          INTEGER NOT NULL,
    ReasonDsc       VARCHAR(500),
    Priority        INTEGER NOT NULL,
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_Cycle_List ON Cycle (GharardadID, Priority);

-- Permits to amend a final list. EditDate and EditUserId are filled when the
-- amendment is made; a used permit stays read-only.
CREATE TABLE AutomaticDemandsEdits (
    TableId         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadId     NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN),
    Mojavezdate     VARCHAR(8) NOT NULL DEFAULT '',
    EditDate        VARCHAR(8) NOT NULL DEFAULT '',
    InsertUserid    INTEGER,
    EditUserId      INTEGER
);
CREATE INDEX ix_AutomaticDemandsEdits_List ON AutomaticDemandsEdits (GharardadId);

-- Requests to send the lists to the stores' servers: who asked and when.
CREATE TABLE tReplicationRequest (
    RequestId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserId          INTEGER NOT NULL,
    RequestDate     VARCHAR(8) NOT NULL DEFAULT '',
    RequestTime     VARCHAR(8) NOT NULL DEFAULT ''
);

-- A unit's local lists, without stages or scope.
CREATE TABLE tGharardadLocal (
    GharardadSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadNO     BIGINT NOT NULL DEFAULT 0,
    Sharh           VARCHAR(250),
    NoeGharardadID  NUMERIC(19,4) REFERENCES tNoeGharardad (NoeGharardadSN),
    TarafeGharardadID NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    AzDate          VARCHAR(8) NOT NULL DEFAULT '',
    TaDate          VARCHAR(8) NOT NULL DEFAULT '',
    Vaziyat         SMALLINT NOT NULL DEFAULT 1,
    KelvandarID     NUMERIC(19,4) REFERENCES tKelvandar (KelvandarSN),
    MinPrice        NUMERIC(19,4),
    DaysTasvieh     INTEGER NOT NULL DEFAULT 0,
    HireAmount      NUMERIC(19,4) NOT NULL DEFAULT 0,
    ParentId        NUMERIC(19,4),
    Version         INTEGER NOT NULL DEFAULT 1,
    res1f           VARCHAR(100),
    res2f           VARCHAR(100),
    res3f           VARCHAR(100),
    res4f           VARCHAR(100),
    res5f           VARCHAR(100),
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);

CREATE TABLE tGharardadHaLocal (
    GharardadHaSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadId     NUMERIC(19,4) NOT NULL REFERENCES tGharardadLocal (GharardadSN),
    KalaID          NUMERIC(19,4),
    Tedad           NUMERIC(19,4),
    Price           NUMERIC(19,4) NOT NULL DEFAULT 0,
    PricePercent    NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (PricePercent BETWEEN 0 AND 100),
    Discount        NUMERIC(19,4) NOT NULL DEFAULT 0,
    DiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    vDisPercent     SMALLINT NOT NULL DEFAULT 0 CHECK (vDisPercent IN (0, 1)),
    Vat             NUMERIC(19,4) NOT NULL DEFAULT 0,
    VatPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (VatPercent BETWEEN 0 AND 100),
    AdsPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (AdsPercent BETWEEN 0 AND 100),
    KasrPercent     NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (KasrPercent BETWEEN 0 AND 100),
    SalePrice       NUMERIC(19,4) NOT NULL DEFAULT 0,
    SaleDiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (SaleDiscountPercent BETWEEN 0 AND 100),
    res1f           VARCHAR(100),
    res2f           VARCHAR(100),
    res3f           VARCHAR(100),
    res4f           VARCHAR(100),
    res5f           VARCHAR(100),
    iUserid         INTEGER,
    idate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);

CREATE TABLE tGharardadKelvandarLocal (
    GharardadKelvandarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarID     NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    GharardadID     NUMERIC(19,4) NOT NULL REFERENCES tGharardadLocal (GharardadSN)
);

-- Commercial contracts with suppliers. Status: 0 void, 1 temporary,
-- 2 final.
CREATE TABLE tContract (
    ContractID      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Tarafegharardadid NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    NoeGharardadid  NUMERIC(19,4) REFERENCES tNoeGharardad (NoeGharardadSN),
    SDate           VARCHAR(8) NOT NULL DEFAULT '',
    EDate           VARCHAR(8) NOT NULL DEFAULT '',
    TasviehDays     INTEGER,
    AccountNo       VARCHAR(50),
    BankID          NUMERIC(19,4),
    BranchName      VARCHAR(100),
    OwnerName       VARCHAR(100),
    Margin          NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (Margin BETWEEN 0 AND 100),
    EshPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (EshPercent BETWEEN 0 AND 100),
    KasriPercent    NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (KasriPercent BETWEEN 0 AND 100),
    DiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    AdsPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (AdsPercent BETWEEN 0 AND 100),
    CountMamor      INTEGER NOT NULL DEFAULT 0,
    DeliveryDays    INTEGER NOT NULL DEFAULT 0,
    MinPriceWarning INTEGER NOT NULL DEFAULT 0,
    NoMamorPercent  NUMERIC(19,4) NOT NULL DEFAULT 0,
    Status          SMALLINT NOT NULL DEFAULT 1 CHECK (Status IN (0, 1, 2)),
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tContract_Supplier ON tContract (Tarafegharardadid, Status);
