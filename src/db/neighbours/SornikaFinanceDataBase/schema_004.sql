-- The accounting side's codes that unit petty-cash invoice lines carry:
-- asset types and asset locations (unit invoices), and expense details
-- (unit expense invoices). The lines keep the codes as text.

CREATE TABLE AccAgents (
    AccAgentsUniqueID   VARCHAR(20) NOT NULL PRIMARY KEY,
    AmvalDsc            VARCHAR(150) NOT NULL
);

CREATE TABLE AccDetails (
    AccDetailsUniqueID  VARCHAR(20) NOT NULL PRIMARY KEY,
    MahalEsteghrar      VARCHAR(150) NOT NULL
);

CREATE TABLE AgentDetailHazine (
    DetailCode          VARCHAR(20) NOT NULL PRIMARY KEY,
    AgentDetailDesc     VARCHAR(150) NOT NULL
);
