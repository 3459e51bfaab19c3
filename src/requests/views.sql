-- Lookups of the request screens.

CREATE VIEW vw_aAnbar AS
SELECT AnbarSN, AnbarCode, Dsc, ISPeymankari
FROM Anbar.aAnbar;

CREATE VIEW vw_aNoeAnbar AS
SELECT NoeAnbarSN, NoeAnbarCode, Dsc
FROM Anbar.aNoeAnbar;

CREATE VIEW vw_Departeman AS
SELECT DepID, DepName, DepCode
FROM tDeparteman;

-- UserText: the user's number and name, as user lists show them.
CREATE VIEW vw_Users AS
SELECT UserId, UserName, IsActive, CAST(UserId AS VARCHAR(10)) || ' - ' || UserName AS UserText
FROM SornikaSecurity.Users;

CREATE VIEW vw_Company AS
SELECT CompanyNO AS CompanyID, Sharh AS Name
FROM Common.uCompany;

CREATE VIEW _vw_DarkhastType AS
SELECT 1 AS DarkhastType, 'درخواست خريد' AS DarkhastTypeSharh
UNION ALL SELECT 2, 'درخواست از انبار'
UNION ALL SELECT 3, 'درخواست انتقال'
UNION ALL SELECT 4, 'درخواست توليد از انبار'
UNION ALL SELECT 5, 'درخواست خريد از روي درخواست'
UNION ALL SELECT 8, 'مجوز تحويل اماني'
UNION ALL SELECT 9, 'مجوز انتقال';

-- The kinds a rights row may name: request kinds and permit kinds.
CREATE VIEW __vw_DastresiDarkhastType AS
SELECT TKhadamatSN, Sharh, Res2f
FROM tTKhadamat;

-- The request number of each request row.
CREATE VIEW __vw_DarkhastNo AS
SELECT tDarkhastHa.DarkhastHaSN, tDarkhast.DarkhastNO AS DarkhastNo
FROM tDarkhastHa INNER JOIN tDarkhast ON tDarkhast.DarkhastSN = tDarkhastHa.DarkhastID;
