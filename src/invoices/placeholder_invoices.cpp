// invoices and site preferences
