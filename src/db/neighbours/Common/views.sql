-- Views of the users database that the login and the rights screens read.

-- The locations a user may choose: one row per user and location, with the
-- (first) name of his group there.
CREATE VIEW V_UserSystemLocation AS
SELECT l.SystemLocationSN,
       l.Sharh,
       MIN(g.Sharh) AS UserGroupSharh,
       c.Sharh AS CompanySharh,
       l.Identifier,
       l.ServerIP,
       COALESCE(MAX(m.ServerName), '') AS ServerName,
       gu.UserID,
       c.CompanyNO,
       s.SystemNO,
       l.SystemLocationNO
FROM uGroupUser gu
JOIN uSystemLocation l ON l.SystemLocationSN = gu.SystemLocationID
JOIN uUserGroup g ON g.UserGroupSN = gu.UserGroupID
JOIN uCompany c ON c.CompanySN = l.CompanyID
JOIN uSystem s ON s.SystemSN = l.SystemID
LEFT JOIN uConnection m ON m.SystemLocationID = l.SystemLocationSN AND UPPER(m.ConnectionName) = 'MAIN'
GROUP BY l.SystemLocationSN, l.Sharh, c.Sharh, l.Identifier, l.ServerIP, gu.UserID,
         c.CompanyNO, s.SystemNO, l.SystemLocationNO;

CREATE VIEW _vw_uAccess AS
SELECT a.AccessSN, a.SystemID, a.Sharh, a.AccessNO, a.Name, a.Type,
       a.DefaultEnable, a.DefaultIns, a.DefaultUpd, a.DefaultDel, a.DefaultValue,
       s.SystemNO AS SystemNo
FROM uAccess a
JOIN uSystem s ON s.SystemSN = a.SystemID;

-- Groups as offered at each location.
CREATE VIEW _vw_uUserGroup AS
SELECT g.UserGroupSN, g.SystemID, g.Sharh, g.UserGroupNO,
       s.SystemNO AS SystemNo, lg.SystemLocationID AS SystemLocationSN, c.CompanyNO
FROM uUserGroup g
JOIN uSystem s ON s.SystemSN = g.SystemID
JOIN uSystemLocationGroup lg ON lg.UserGroupID = g.UserGroupSN
JOIN uSystemLocation l ON l.SystemLocationSN = lg.SystemLocationID
JOIN uCompany c ON c.CompanySN = l.CompanyID;

CREATE VIEW _vw_uGroupAccess AS
SELECT ga.GroupAccessSN, ga.UserGroupID, ga.AccessID, a.Sharh, a.Name,
       ga.Enable, ga.Ins, ga.Upd, ga.Del, ga.Value
FROM uGroupAccess ga
JOIN uAccess a ON a.AccessSN = ga.AccessID;

CREATE VIEW _vw_SystemLocation AS
SELECT l.SystemLocationSN, l.Sharh, l.SystemLocationNO, s.SystemNO AS SystemNo, c.CompanyNO
FROM uSystemLocation l
JOIN uSystem s ON s.SystemSN = l.SystemID
JOIN uCompany c ON c.CompanySN = l.CompanyID;

CREATE VIEW _vw_SysLocGrp AS
SELECT lg.SystemLocationID AS SystemLocationSN, c.CompanyNO, g.UserGroupSN, g.Sharh, g.UserGroupNO,
       s.SystemNO AS SystemNo
FROM uSystemLocationGroup lg
JOIN uUserGroup g ON g.UserGroupSN = lg.UserGroupID
JOIN uSystemLocation l ON l.SystemLocationSN = lg.SystemLocationID
JOIN uCompany c ON c.CompanySN = l.CompanyID
JOIN uSystem s ON s.SystemSN = l.SystemID;

CREATE VIEW _vw_UserAccUser AS
SELECT gu.GroupUserSN, gu.SystemLocationID, gu.UserID, gu.UserGroupID, u.UserName
FROM uGroupUser gu
JOIN tUsers u ON u.UserID = gu.UserID;

CREATE VIEW _vw_uUsers AS
SELECT UserID, Personelid, UserName
FROM tUsers;

-- A user's groups, per company.
CREATE VIEW _vw_GrpUser AS
SELECT DISTINCT gu.UserID, c.CompanyNO, g.UserGroupSN, s.SystemNO AS SystemNo, g.Sharh, g.UserGroupNO
FROM uGroupUser gu
JOIN uUserGroup g ON g.UserGroupSN = gu.UserGroupID
JOIN uSystemLocation l ON l.SystemLocationSN = gu.SystemLocationID
JOIN uCompany c ON c.CompanySN = l.CompanyID
JOIN uSystem s ON s.SystemSN = l.SystemID;

CREATE VIEW _vw_UAccessSysLoc AS
SELECT l.SystemLocationSN, gu.UserID, gu.UserGroupID, l.Sharh, l.SystemLocationNO
FROM uGroupUser gu
JOIN uSystemLocation l ON l.SystemLocationSN = gu.SystemLocationID;

CREATE VIEW _vw_uUserGroupName AS
SELECT gu.UserID, gu.SystemLocationID, g.Sharh
FROM uGroupUser gu
JOIN uUserGroup g ON g.UserGroupSN = gu.UserGroupID;
